#pragma once
#include <string>

namespace rbr {

// A path split at its last separator ('/' or '\'): the folder without the separator, and the name.
class FilePath {
public:
    FilePath() = default;
    FilePath(const std::string& text);  // NOLINT: implicit on purpose, paths are built from text everywhere
    FilePath(const char* text) : FilePath(std::string(text ? text : "")) {}

    std::string directory;
    std::string name;

    // The joined form: directory, a backslash, name (just name without a directory).
    std::string text() const;

    // base + "\" + relative, without doubling a separator at the joint.
    static FilePath join(const FilePath& base, const std::string& relative);
    static std::string join(const std::string& base, const std::string& relative);
    static std::string join(const char* base, const std::string& relative) {
        return join(std::string(base ? base : ""), relative);
    }

    bool operator==(const FilePath& other) const { return directory == other.directory && name == other.name; }
    bool operator!=(const FilePath& other) const { return !(*this == other); }
};

// True for '/' and '\'.
inline bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace rbr
