#include "platform/Files.h"

#include <windows.h>
#include <io.h>

#include <cerrno>
#include <cstdlib>

namespace rbr::platform {

Access fileAccess(const char* path) {
    if (!path) return Access::Unknown;
    if (_access(nativePath(path).c_str(), 0) == 0) return Access::Exists;
    return errno == ENOENT ? Access::Missing : Access::Unknown;
}

bool isDirectory(const char* path) {
    if (!path) return false;
    DWORD attributes = GetFileAttributesA(nativePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string absolutePath(const char* name) {
    if (!name) return {};
    char* full = _fullpath(nullptr, nativePath(name).c_str(), 0);
    if (!full) return {};
    std::string out = full;
    std::free(full);
    return out;
}

std::string tempFolder() {
    char path[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof path, path);
    return n > 0 && n < sizeof path ? std::string(path, n) : std::string();
}

bool copyFileNoReplace(const char* from, const char* to) {
    return from && to && CopyFileA(nativePath(from).c_str(), nativePath(to).c_str(), TRUE) != FALSE;
}

bool createDirectory(const char* path) {
    return path && CreateDirectoryA(nativePath(path).c_str(), nullptr) != FALSE;
}

bool removeDirectory(const char* path) {
    return path && RemoveDirectoryA(nativePath(path).c_str()) != FALSE;
}

char nativeSeparator() { return '\\'; }

std::string nativePath(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

}  // namespace rbr::platform
