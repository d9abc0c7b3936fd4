/*
 * Produces user-readable problem lines about camera settings without changing them. checkSection
 * tests only the keys that are present, so missing keys, which take defaults, are not reported.
 * checkCarFile checks the car list, the car file and its three interior camera sections in turn,
 * returning at the first missing file.
 */
#include "camera/CameraFileCheck.h"

#include <boost/algorithm/string/predicate.hpp>

#include <cstdlib>

#include "camera/CameraManager.h"
#include "core/Ini.h"
#include "core/Settings.h"

namespace rbr::config::camera {

namespace {

// `count` numbers separated by blanks and nothing else.
bool numbers(const std::string& text, int count) {
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        // strtof skips leading blanks. A text with too few numbers, such as "1 2" when three are
        // expected, fails here; anything other than blanks after the last number fails below.
        std::strtof(p, &end);
        if (end == p) return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0';
}

// With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the whole path is
// returned.
std::string fileName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

bool hasSection(const std::string& file, const std::string& section) {
    for (const std::string& s : ini::listSections(file))
        if (boost::algorithm::iequals(s, section)) return true;
    return false;
}

}  // namespace

void checkSection(const std::string& file, const std::string& section, std::vector<std::string>& problems) {
    struct Key {
        const char* name;
        int count;
    };
    for (const Key key : {Key{"Pos", 3}, Key{"Target", 3}, Key{"Up", 3}, Key{"FOV", 1}, Key{"Near", 1}}) {
        ini::StringEntry entry(file, section, key.name, "");
        if (!entry.hasKey()) continue;
        const std::string value = entry.read();
        if (!numbers(value, key.count))
            problems.push_back(fileName(file) + " [" + section + "] " + key.name + "=" + value + ": " +
                               (key.count == 1 ? "not a number" : "not three numbers"));
    }
}

std::string checkCarFile(const std::string& list, const std::string& section, const std::string& carFile) {
    if (!ini::fileExists(list)) return "the car list " + fileName(list) + " does not exist";
    if (carFile.empty()) return "the car list names no car file for " + section;
    const std::string path = pluginFile(carFile);
    if (!ini::fileExists(path)) return "the car file " + carFile + " named for " + section + " does not exist";
    std::string problem;
    std::vector<std::string> values;
    for (int camera = 3; camera <= 5; ++camera) {
        const std::string name = cameraSectionName(camera);
        // Missing sections come first in camera order, then all value problems, joined by "; ".
        if (!hasSection(path, name)) problem += (problem.empty() ? "" : "; ") + carFile + " has no section " + name;
        else checkSection(path, name, values);
    }
    for (const std::string& v : values) problem += (problem.empty() ? "" : "; ") + v;
    return problem;
}

}  // namespace rbr::config::camera
