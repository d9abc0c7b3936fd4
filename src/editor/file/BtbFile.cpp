#include "editor/file/BtbFile.h"

#include "core/FilePath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <memory>
#include <set>
#include <sstream>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/trim.hpp>

#include "core/Exception.h"
#include "core/Ini.h"
#include "core/LanguageStrings.h"
#include "pacenotes/PaceNoteList.h"
#include "platform/Profile.h"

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

// Every section name of the file. The framework's list is cut at 1 MiB, which a file of some 140,000
// notes passes: here the buffer grows until the whole list fits.
std::vector<std::string> allSections(const std::string& file) {
    const std::string path = ini::fullPath(file);
    for (size_t size = ini::kListBufferSize;; size *= 2) {
        if (size > UINT32_MAX) return {};
        std::unique_ptr<char[]> buffer(new char[size]);
        const uint32_t count =
            platform::getProfileString(nullptr, nullptr, "", buffer.get(), uint32_t(size), path.c_str());
        if (count + 2 >= size) continue;  // cut short
        std::vector<std::string> names;
        for (size_t at = 0; at < count && buffer[at];) {
            names.emplace_back(buffer.get() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
}

// Indices of the sections "P<n>" the file has (section names compare ignoring case).
std::set<uint64_t> recordSections(const std::string& file) {
    std::set<uint64_t> indices;
    for (const std::string& name : allSections(file)) {
        if (name.size() < 2 || name.size() > 11 || (name[0] != 'P' && name[0] != 'p')) continue;
        if (name.size() > 2 && name[1] == '0') continue;  // "P05" is not the section of record 5
        if (name.find_first_not_of("0123456789", 1) != std::string::npos) continue;
        indices.insert(std::stoull(name.substr(1)));
    }
    return indices;
}

}  // namespace

size_t BtbReadResult::notes() const {
    return size_t(std::count_if(records.begin(), records.end(), [](const PaceNoteRecord& r) { return !r.isMarker(); }));
}

// One write per key rewrites the whole file each time: quadratic in the notes. The keys are
// gathered here and written in one pass.
void BtbFile::write(const RecordSpan& records) {
    pending_.clear();
    pending_.reserve(1 + 3 * records.size());
    ExportFile::write(records);
    const bool written = ini::writeTexts(path(), pending_);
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
