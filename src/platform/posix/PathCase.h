#pragma once
// Windows-style path handling for the posix backend: either separator, letter case ignored.
#include <string>
#include <string_view>

namespace rbr::platform::posix {

inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view a, std::string_view b);

// The drive that stands for the file system's root (posix has no drives; see platform/Drives.h).
inline constexpr const char* rootDrive = "C:";

// The path with every '\' turned into '/' and the root drive's name taken off.
std::string slashes(const char* path);

// The path as it is spelled on disk: a component that does not exist exactly is replaced by the
// first entry of its folder that equals it ignoring letter case; from the first component that
// exists in no spelling on, the rest is kept as given (so a new file gets the name it was given).
std::string resolveCase(const char* path);

// Windows wildcard match ignoring letter case: '*' any run, '?' one character; once the name is
// used up, trailing '.' and '*' of the pattern match nothing ("noext.*" matches "noext").
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace rbr::platform::posix
