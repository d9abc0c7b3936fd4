/*
 * Maps Windows-style paths onto a case-sensitive posix file system. slashes turns backslashes into
 * slashes and takes off the root drive. resolveCase then walks the result one component at a time
 * and asks each folder for a spelling that matches ignoring case. equalsNoCase and wildcardMatch
 * fold only ASCII A–Z, so every other byte must match exactly.
 */
#include "platform/posix/PathCase.h"

#include <dirent.h>
#include <sys/stat.h>

namespace rbr::platform::posix {

bool equalsNoCase(std::string_view a, std::string_view b) {
    // Folding is byte for byte, so strings of different lengths can never compare equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

std::string slashes(const char* path) {
    std::string s = path ? path : "";
    // The one drive this backend shows is the root: "C:\x" is "/x", "C:" alone is "/".
    if (s.size() >= 2 && lowerAscii(s[0]) == lowerAscii(rootDrive[0]) && s[1] == ':' &&
        (s.size() == 2 || s[2] == '\\' || s[2] == '/'))
        s = s.size() == 2 ? "/" : s.substr(2);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The first entry of folder whose name equals name ignoring case; empty when there is none.
std::string findNoCase(const std::string& folder, const std::string& name) {
    // An empty folder stands for the first component of a relative path, so the current directory
    // is searched.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    // readdir order is unsorted, so when several entries differ only in case, that order decides
    // which one is returned.
    while (dirent* entry = readdir(dir)) {
        if (equalsNoCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

std::string resolveCase(const char* path) {
    std::string given = slashes(path);
    // A path that exists as spelled, or an empty one, needs no folder scans.
    if (given.empty() || exists(given)) return given;

    std::string out;
    size_t pos = 0;
    // Before each part is appended, out is empty or ends in '/', and an absolute path keeps its
    // leading '/'.
    if (given[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool resolving = true;
    // The '<=' lets the component after the last slash be handled; pos = end + 1 then passes the
    // size.
    while (pos <= given.size()) {
        size_t end = given.find('/', pos);
        if (end == std::string::npos) end = given.size();
        std::string part = given.substr(pos, end - pos);
        // Empty parts from doubled slashes are dropped, so "a//b" becomes "a/b", while a trailing
        // slash stays.
        if (!part.empty()) {
            std::string candidate = out + part;
            // '.' and '..' are kept as given; after the first part with no match, resolving stays
            // off for the rest.
            if (resolving && part != "." && part != ".." && !exists(candidate)) {
                std::string found = findNoCase(out, part);
                if (found.empty())
                    resolving = false;
                else
                    candidate = out + found;
            }
            out = std::move(candidate);
            if (end < given.size()) out += '/';
        }
        pos = end + 1;
    }
    return out;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0;
    size_t star = std::string_view::npos, starName = 0;
    // On a mismatch after a '*', the star absorbs one more name character and matching resumes
    // just after it. For "a*c" against "abc", 'c' fails on 'b', n becomes 2, and 'c' then matches.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '.')) ++p;
    return p == pattern.size();
}

}  // namespace rbr::platform::posix
