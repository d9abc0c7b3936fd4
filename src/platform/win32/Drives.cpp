/*
 * Lists the drive roots Windows reports as two-character names such as "C:", and reads the current
 * directory converted from UTF-16 to UTF-8.
 */
#include "platform/Drives.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/WideText.h"

namespace rbr::platform {

std::vector<std::string> logicalDrives() {
    // "C:\<NUL>D:\<NUL><NUL>"; a buffer too small gives the size it needs.
    std::vector<char> buffer(256);
    DWORD length = GetLogicalDriveStringsA(DWORD(buffer.size()), buffer.data());
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetLogicalDriveStringsA(DWORD(buffer.size()), buffer.data());
    }
    std::vector<std::string> drives;
    // Zero means failure. A second answer that is still too large for the regrown buffer also
    // gives an empty list.
    if (length == 0 || length >= buffer.size()) return drives;
    for (const char* root = buffer.data(); *root; root += std::strlen(root) + 1)
        if (std::strlen(root) >= 2 && root[1] == ':') drives.emplace_back(root, 2);
    return drives;
}

std::string workingFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    // A length over MAX_PATH is the size a larger buffer would need, so a longer folder gives an
    // empty string rather than a truncated one.
    if (length == 0 || length > MAX_PATH) return {};
    return win32::utf8(buffer, length);
}

}  // namespace rbr::platform
