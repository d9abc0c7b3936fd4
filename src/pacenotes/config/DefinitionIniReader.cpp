/*
 * Reads the definitions of one ini category file into a shared list. readFile records the file and
 * its category, then passes each section whose upper-case type part equals the subclass's keyword
 * to that subclass's readSection. Pace-note sections get their identifier from the legacy table or
 * from their id key, and range sections get it from the distance in their name. Both read their
 * sample entries through readSamples and append in file order.
 */
#include "pacenotes/config/DefinitionIniReader.h"

#include <cstdio>
#include <locale>
#include <sstream>

#include <boost/algorithm/string/case_conv.hpp>

#include "core/Ini.h"
#include "pacenotes/Log.h"
#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/SoundPackage.h"

namespace rbr::pacenotes::config {

namespace {
constexpr const char* kPaceNoteOrigin = "rbr::pacenotes::config::PaceNotesIniReader::readSection()";
constexpr const char* kRangeOrigin = "rbr::pacenotes::config::RangesIniReader::readSection()";

// The classic locale makes the case conversion the same whatever the user's locale is.
std::string upper(const std::string& text) { return boost::to_upper_copy(text, std::locale::classic()); }
}  // namespace

std::optional<std::pair<std::string, std::string>> splitSectionName(const std::string& section) {
    size_t at = section.find("::");
    if (at == std::string::npos) return std::nullopt;
    std::string type = upper(section.substr(0, at));
    std::string name = upper(section.substr(at + 2));
    // "pacenote::Left" gives ("PACENOTE", "LEFT"); "::Left" and "PACENOTE::" give nullopt;
    // "a::b::c" gives the name "B::C".
    if (type.empty() || name.empty()) return std::nullopt;
    return std::make_pair(std::move(type), std::move(name));
}

void DefinitionIniReader::readFile(const std::string& file, const std::string& category) {
    // These are stored first because readSection and readSamples read these members.
    file_ = file;
    source_ = ini::fullPath(file);
    category_ = category;
    for (const std::string& section : ini::listSections(file)) {
        auto parts = splitSectionName(section);
        if (!parts || parts->first != keyword()) continue;
        readSection(section, parts->second);
    }
}

std::string DefinitionIniReader::readKey(const std::string& section, const char* key,
                                         const char* defaultText) const {
    return ini::readText(file_, section, key, defaultText);
}

void DefinitionIniReader::readSamples(PaceNoteDefinition& definition, const std::string& section,
                                      const char* origin) const {
    int count = ini::parseInt(readKey(section, "Sounds", "0"));
    if (count > kMaxSamples) {
        logLine(origin, "section ", section, " names ", count, " sounds, reading the first ", kMaxSamples);
        count = kMaxSamples;
    }
    char key[32];
    // Keys run from Snd0 to Snd(count-1). Empty entries are skipped, so files may be shorter than
    // count, and a negative count reads none.
    for (int i = 0; i < count; ++i) {
        std::snprintf(key, sizeof key, "Snd%d", i);
        std::string entry = readKey(section, key, "");
        if (!entry.empty()) definition.files.push_back(std::move(entry));
    }
    loadSamples(definition);
}

void PaceNotesIniReader::readSection(const std::string& section, const std::string& name) {
    // Names of the legacy table keep their identifier whatever the file says.
    long long id = -1;
    if (auto legacy = PaceNoteIds::instance().findId(name)) id = *legacy;
    logLine(kPaceNoteOrigin, "processing section ", section, "  pacenote name is ", name, " id is ", id);
    // Only names outside the legacy table read the id key; its default of -1 drops the section
    // below.
    if (id < 0) {
        id = ini::parseInt(readKey(section, "id", "-1"));
        logLine(kPaceNoteOrigin, "parsed id of pacenote ", name, " is ", id);
    }
    if (id < 0) return;

    auto definition = std::make_shared<PaceNoteDefinition>(name, static_cast<uint32_t>(id));
    definition->link = upper(readKey(section, "link", ""));
    definition->texture = upper(readKey(section, "texture", ""));
    definition->standard = upper(readKey(section, "standard", ""));
    // An unknown standard call is cleared, so standard is either empty or a name
    // PaceNoteStandardCalls knows.
    if (!PaceNoteStandardCalls::instance().findId(definition->standard)) definition->standard.clear();
    definition->column = ini::parseInt(readKey(section, "column", "-1"));
    definition->category = category_;
    definition->source = source_;
    logLine(kPaceNoteOrigin, "created pacenote ", name, " with ", id, " ptr is ", "NOT ", "NULL");

    readSamples(*definition, section, kPaceNoteOrigin);
    out_.push_back(std::move(definition));
}

void RangesIniReader::readSection(const std::string& section, const std::string& name) {
    std::istringstream in(name);
    in.imbue(std::locale::classic());
    long long metres = 0;
    // Reading stops at the first non-digit, so "100M" gives 100; a name without a leading number
    // gives 0 and is dropped.
    if (!(in >> metres)) metres = 0;
    // A distance lives in the high half of a 32-bit identifier.
    if (metres <= 0 || metres > 0xFFFF) {
        logLine(kRangeOrigin, "ignoring range ", section);
        return;
    }
    // Unlike a pace note, a distance gets no category.
    auto definition = std::make_shared<PaceNoteDefinition>(name, ids::distanceId(static_cast<uint32_t>(metres)));
    definition->source = source_;
    readSamples(*definition, section, kRangeOrigin);
    out_.push_back(std::move(definition));
}

}  // namespace rbr::pacenotes::config
