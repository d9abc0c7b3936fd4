#include "editor/file/BtbFile.h"

#include "core/FilePath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/trim.hpp>

#include "core/Exception.h"
#include "core/Ini.h"
#include "core/LanguageStrings.h"
#include "pacenotes/PaceNoteList.h"

namespace rbr::pacenotes::file {

namespace {

constexpr const char* kHeaderSection = "PACENOTES";

std::string sectionOf(size_t index) { return "P" + std::to_string(index); }

std::string formatDistance(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// An unsigned decimal; a missing or unreadable value is 0.
unsigned long long parseUnsigned(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    unsigned long long value = 0;
    if (!(in >> value)) return 0;
    return value;
}

// A 32-bit word: a larger value keeps its low 32 bits.
uint32_t parseWord(const std::string& text) { return uint32_t(parseUnsigned(text)); }

// The distance, or false when the text spells a number that is not finite (nan, inf, the MSVC forms
// such as 1.#INF, or a value beyond the float range). A missing or unreadable value is 0.
bool parseDistance(const std::string& raw, float& value) {
    value = 0.0f;
    std::string text = boost::algorithm::to_lower_copy(boost::algorithm::trim_copy(raw), std::locale::classic());
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double number = 0.0;
    if (in >> number) {
        if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max())) return false;
        if (text.find('#') != std::string::npos) return false;  // 1.#INF, 1.#QNAN, -1.#IND
        value = float(number);
        return true;
    }
    if (std::fabs(number) >= std::numeric_limits<double>::max()) return false;  // out of range
    const size_t start = text.find_first_not_of("+-");
    if (start != std::string::npos && (text.compare(start, 3, "nan") == 0 || text.compare(start, 3, "inf") == 0))
        return false;
    return true;
}

// Indices of the sections "P<n>" the file has (section names compare ignoring case). The framework's
// list of names is cut at 1 MiB, which a file of some 140,000 notes passes: here it is read whole.
std::set<uint64_t> recordSections(const std::string& file) {
    const std::optional<std::vector<std::string>> names = ini::listAllSections(file);
    if (!names)
        throw Exception("rbr::pacenotes::file::BtbFile::readRecords()",
                        rbr::translate("ReadBtbTooLarge", rbr::mainStringsFile()));
    std::set<uint64_t> indices;
    for (const std::string& name : *names) {
        if (name.size() < 2 || name.size() > 11 || (name[0] != 'P' && name[0] != 'p')) continue;
        if (name.size() > 2 && name[1] == '0') continue;  // "P05" is not the section of record 5
        if (name.find_first_not_of("0123456789", 1) != std::string::npos) continue;
        indices.insert(std::stoull(name.substr(1)));
    }
    return indices;
}

// Whether the reader can list the sections of a file of `records` notes: "PACENOTES" and "P0" ...
// "P<records - 1>", each with its zero, the list's closing zero and the byte it keeps spare.
bool listable(size_t records) {
    uint64_t bytes = sizeof "PACENOTES" + 2;
    uint64_t from = 0, to = 10;
    for (uint64_t digits = 1; from < records && bytes < ini::kLargestListBuffer; ++digits, from = to, to *= 10)
        bytes += (std::min<uint64_t>(records, to) - from) * (digits + 2);
    return bytes < ini::kLargestListBuffer;
}

[[noreturn]] void refuseTooMany() {
    throw Exception("rbr::pacenotes::file::BtbFile::write()",
                    rbr::translate("BtbTooManyNotes", rbr::mainStringsFile()));
}

}  // namespace

size_t BtbReadResult::notes() const {
    return size_t(std::count_if(records.begin(), records.end(), [](const PaceNoteRecord& r) { return !r.isMarker(); }));
}

// One write per key rewrites the whole file each time: quadratic in the notes. The keys are
// gathered here and written in one pass.
void BtbFile::write(const RecordSpan& records) {
    // A file the reader could not list would be written and never read back.
    if (!listable(records.size())) refuseTooMany();
    pending_.clear();
    bool written = false;
    try {
        pending_.reserve(1 + 3 * records.size());
        ExportFile::write(records);
        written = ini::writeTexts(path(), pending_);
    } catch (const std::bad_alloc&) {
        // A 32-bit process runs out of room for the file's text long before the format's limit.
        pending_ = {};
        refuseTooMany();
    } catch (const std::length_error&) {
        pending_ = {};
        refuseTooMany();
    }
    pending_.clear();
    if (!written)
        throw Exception("rbr::pacenotes::file::BtbFile::write()",
                        rbr::translate("WriteIniFailed", rbr::mainStringsFile()));
}

void BtbFile::writeHeader(const RecordSpan& list) {
    pending_.push_back({kHeaderSection, "count", std::to_string(list.size())});
}

void BtbFile::writePaceNote(const PaceNoteRecord& record, size_t index) {
    const std::string section = sectionOf(index);
    const uint32_t word = uint32_t(record.type) | uint32_t(uint16_t(record.value)) << 16;
    pending_.push_back({section, "type", std::to_string(word)});
    pending_.push_back({section, "distance", formatDistance(record.location)});
    pending_.push_back({section, "flag", std::to_string(record.storedFlags())});
}

BtbReadResult BtbFile::readRecords() const {
    BtbReadResult result;
    const uint64_t count = parseUnsigned(ini::readText(path(), kHeaderSection, "count", "0"));
    if (count == 0) return result;
    for (uint64_t index : recordSections(path())) {
        if (index >= count) break;
        const std::string section = sectionOf(size_t(index));
        const uint32_t word = parseWord(ini::readText(path(), section, "type", "0"));
        PaceNoteRecord record{};
        record.type = uint16_t(word & 0xFFFF);
        record.value = int16_t(uint16_t(word >> 16));
        if (!parseDistance(ini::readText(path(), section, "distance", "0"), record.location)) {
            ++result.dropped;
            if (!record.isMarker()) ++result.droppedNotes;
            continue;
        }
        record.flags = parseWord(ini::readText(path(), section, "flag", "0"));
        result.records.push_back(record);
    }
    return result;
}

BtbReadResult BtbFile::read() {
    if (!ini::fileExists(path()))
        throw Exception("rbr::pacenotes::file::BtbFile::read()",
                        FilePath(path()).name + " " + rbr::translate("ReadBtbNotFound", rbr::mainStringsFile()));
    BtbReadResult result = readRecords();
    // Markers alone would leave the stage with its markers only: every note gone.
    if (result.notes() == 0)
        throw Exception("rbr::pacenotes::file::BtbFile::read()",
                        rbr::translate(result.droppedNotes ? "ReadBtbNoDistance" : "ReadBtbNoNotes",
                                          rbr::mainStringsFile()));
    auto list = PaceNoteList::current();
    if (list && list->count() > 0) {
        list->replaceNotes(result.records);
        result.applied = true;
    }
    return result;
}

}  // namespace rbr::pacenotes::file
