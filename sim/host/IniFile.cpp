/*
 * Reads single values from the host's ini files line by line and turns Windows-style relative
 * paths into local ones. iniValue reopens the file on every call, through localPath, so each
 * lookup reads the file again.
 */
#include "host/IniFile.h"

#include <strings.h>

#include <fstream>

namespace sim {

namespace {
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
}  // namespace

std::string iniValue(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& fallback) {
    std::ifstream in(localPath(file));
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            auto close = line.find(']');
            // A header without a closing bracket leaves no section open, so the keys after it are
            // skipped.
            inSection = close != std::string::npos && strcasecmp(trim(line.substr(1, close - 1)).c_str(), section.c_str()) == 0;
            continue;
        }
        auto eq = line.find('=');
        if (inSection && eq != std::string::npos && strcasecmp(trim(line.substr(0, eq)).c_str(), key.c_str()) == 0)
            return trim(line.substr(eq + 1));
    }
    // Also the answer for a file that cannot be opened, because getline fails at once.
    return fallback;
}

std::string localPath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace sim
