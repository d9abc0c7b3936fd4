#include "platform/Drives.h"

#include <windows.h>

#include <cstring>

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
    if (length == 0 || length >= buffer.size()) return drives;
    for (const char* root = buffer.data(); *root; root += std::strlen(root) + 1)
        if (std::strlen(root) >= 2 && root[1] == ':') drives.emplace_back(root, 2);
    return drives;
}

std::string workingFolder() {
    char buffer[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    if (length == 0 || length >= sizeof buffer) return {};
    return std::string(buffer, length);
}

}  // namespace rbr::platform
