/*
 * Reads the pacenote names that a stage's definition files give, following a chain of INI-like
 * files: the top file lists packages in its PACKAGE sections, each package lists categories in its
 * CATEGORY sections, and each category's PACENOTE sections pair an id key with the section's name.
 * One parser turns a file into sections of trimmed key/value pairs, and the walk over the three
 * levels builds an id-to-name map. That map is kept in statics between calls and rebuilt only when
 * the stage's records name a different top file.
 */
#include "host/DefinitionNames.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "host/HostNames.h"
#include "host/IniFile.h"

namespace sim {

namespace {

constexpr unsigned kPacenotesFile = 4095;
constexpr const char* kFolder = "Plugins/Korvane/config/pacenotes/";

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

struct Section {
    std::string type, name;  // "PACKAGE" and "CLASSIC" of "[PACKAGE::CLASSIC]"
    std::vector<std::pair<std::string, std::string>> keys;
};

std::vector<Section> readSections(const std::string& path) {
    std::vector<Section> sections;
    // A missing or unreadable file yields no lines, so no sections, and every level above it
    // simply lists nothing.
    std::ifstream in(localPath(path));
    for (std::string line; std::getline(in, line);) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // When a header has no ']', find returns npos and the count npos - 1 takes the rest of
            // the line. "[PACKAGE::CLASSIC]" splits at the first "::"; a header without "::" gets
            // an empty name.
            const std::string inside = line.substr(1, line.find(']') - 1);
            const size_t colons = inside.find("::");
            sections.push_back(colons == std::string::npos ? Section{inside, "", {}}
                                                           : Section{inside.substr(0, colons), inside.substr(colons + 2), {}});
        } else if (const size_t eq = line.find('='); eq != std::string::npos && !sections.empty()) {
            sections.back().keys.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
        }
    }
    return sections;
}

// The files a section lists under keys that begin with "file", relative to `folder`.
std::vector<std::string> listedFiles(const std::string& path, const char* type, const std::string& folder) {
    std::vector<std::string> files;
    for (const Section& s : readSections(path))
        if (strcasecmp(s.type.c_str(), type) == 0)
            for (const auto& [key, value] : s.keys)
                if (strncasecmp(key.c_str(), "file", 4) == 0 && !value.empty()) files.push_back(folder + localPath(value));
    return files;
}

// Keeps the trailing slash; for a path with no slash, npos + 1 wraps to 0 and the result is empty.
std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }

std::map<unsigned, std::string> readNames(const std::string& file) {
    std::map<unsigned, std::string> names;
    // Package paths are taken relative to kFolder, but category paths are relative to the folder
    // of the package that lists them.
    for (const std::string& package : listedFiles(kFolder + localPath(file), "PACKAGE", kFolder))
        for (const std::string& category : listedFiles(package, "CATEGORY", folderOf(package)))
            for (const Section& s : readSections(category)) {
                if (strcasecmp(s.type.c_str(), "PACENOTE") != 0) continue;
                for (const auto& [key, value] : s.keys)
                    if (strcasecmp(key.c_str(), "id") == 0) names.emplace(unsigned(std::strtoul(value.c_str(), nullptr, 10)), s.name);
            }
    return names;
}

}  // namespace

std::string pacenotesFileOf(const rbr::pacenotes::PaceNoteRecord* notes, int count) {
    std::string name;
    for (int i = 0; notes && i < count; ++i) {
        // Each PACENOTES_FILE record carries up to two characters in the first two bytes of its
        // value. For example, records holding "Rb", "r.", "in" and "i\0" give "Rbr.ini". A record
        // whose first byte is zero adds nothing.
        if (noteId(notes[i]) != kPacenotesFile) continue;
        char chars[2];
        std::memcpy(chars, &notes[i].value, 2);
        if (!chars[0]) continue;
        name += chars[0];
        if (chars[1]) name += chars[1];
    }
    return name.empty() ? "Rbr.ini" : name;
}

std::string definedNoteName(const rbr::pacenotes::PaceNoteRecord* notes, int count, unsigned id) {
    static std::string file;
    static std::map<unsigned, std::string> names;
    static bool read = false;
    // The file name is worked out again from all the records on every call; only the reading of
    // the files is cached.
    const std::string wanted = pacenotesFileOf(notes, count);
    if (!read || wanted != file) {
        file = wanted;
        names = readNames(file);
        read = true;
    }
    const auto it = names.find(id);
    // An id the files do not define yields an empty string.
    return it == names.end() ? std::string() : it->second;
}

}  // namespace sim
