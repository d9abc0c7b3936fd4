/*
 * Windows versions of small file-system queries and actions. Each takes a UTF-8 path, converts it
 * to UTF-16 through widePath for the wide API, and converts any path it returns back to UTF-8.
 * Most give their failing answer for a null path without calling the system.
 */
#include "platform/Files.h"

#include <windows.h>
#include <io.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/win32/WideText.h"

namespace rbr::platform {

using win32::utf8;
using win32::widePath;

Access fileAccess(const char* path) {
    if (!path) return Access::Unknown;
    if (_waccess(widePath(path).c_str(), 0) == 0) return Access::Exists;
    // Any error other than ENOENT, such as access denied, gives Unknown rather than Missing.
    return errno == ENOENT ? Access::Missing : Access::Unknown;
}

bool isDirectory(const char* path) {
    if (!path) return false;
    DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string absolutePath(const char* name) {
    if (!name) return {};
    // Given a null buffer, _wfullpath allocates the result, which is freed here after conversion.
    wchar_t* full = _wfullpath(nullptr, widePath(name).c_str(), 0);
    if (!full) return {};
    std::string out = utf8(full, wcslen(full));
    std::free(full);
    return out;
}

std::string tempFolder() {
    wchar_t path[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, path);
    // A result over MAX_PATH is the size needed, not a path, so it gives an empty string.
    return n > 0 && n <= MAX_PATH ? utf8(path, n) : std::string();
}

bool copyFileNoReplace(const char* from, const char* to) {
    // TRUE makes CopyFileW fail when the destination already exists.
    return from && to && CopyFileW(widePath(from).c_str(), widePath(to).c_str(), TRUE) != FALSE;
}

bool createDirectory(const char* path) {
    return path && CreateDirectoryW(widePath(path).c_str(), nullptr) != FALSE;
}

bool removeDirectory(const char* path) {
    return path && RemoveDirectoryW(widePath(path).c_str()) != FALSE;
}

char nativeSeparator() { return '\\'; }

// For the narrow API of other libraries (the C run-time's streams, the GUI library): the path in the
// system code page, or, when it has characters the code page lacks, the file's short name.
std::string nativePath(const char* path) {
    const std::wstring wide = widePath(path);
    // A process whose ANSI code page is UTF-8 takes UTF-8 directly.
    if (GetACP() == CP_UTF8) return utf8(wide);
    BOOL lossy = FALSE;
    const auto narrow = [](const std::wstring& text, BOOL* lost) {
        // The first call only measures the output and reports through lost whether any character
        // had no code-page form.
        const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, lost);
        std::string out(size_t(n > 0 ? n : 0), '\0');
        if (n > 0) WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
        return out;
    };
    std::string out = narrow(wide, &lossy);
    if (!lossy) return out;
    // Starts with room for the long path; a larger need reported by the first call grows the
    // buffer once.
    std::vector<wchar_t> shortName(wide.size() + 1);
    DWORD n = GetShortPathNameW(wide.c_str(), shortName.data(), DWORD(shortName.size()));
    if (n >= shortName.size()) {
        shortName.resize(n + 1);
        n = GetShortPathNameW(wide.c_str(), shortName.data(), DWORD(shortName.size()));
    }
    // With no short name available, the lossy conversion is returned.
    if (n == 0 || n >= shortName.size()) return out;
    return narrow(std::wstring(shortName.data(), n), nullptr);
}

std::filesystem::path fileSystemPath(const char* path) { return std::filesystem::path(widePath(path)); }

}  // namespace rbr::platform
