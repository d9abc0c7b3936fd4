#pragma once
// The host's own reading of its ini files (Maps/tracks.ini): sections and keys ignoring letter case,
// first match wins, blanks around keys and values trimmed, ';' comments.
#include <string>

namespace sim {

std::string iniValue(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& fallback);

// A Windows-style relative path ("Maps\stage01") as a path of this system.
std::string localPath(std::string path);

}  // namespace sim
