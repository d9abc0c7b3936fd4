#include "platform/Profile.h"

#include <windows.h>

#include "platform/Files.h"

namespace rbr::platform {

uint32_t getProfileString(const char* section, const char* key, const char* defaultText, char* buffer,
                          uint32_t size, const char* file) {
    if (!buffer || size == 0) return 0;
    // Values stay in the file's own bytes through the narrow API; the path is the code page's form
    // of the name, or its short name where the code page cannot spell it.
    std::string path = nativePath(file ? file : "");
    DWORD count = GetPrivateProfileStringA(section, key, defaultText, buffer, size, path.c_str());
    // A cut list ends with two zeros; wine leaves the last byte unwritten, so close it here.
    if ((!section || !key) && size >= 2 && count == size - 2) buffer[size - 1] = '\0';
    return count;
}

bool writeProfileString(const char* section, const char* key, const char* text, const char* file) {
    if (!section || !file) return false;
    return WritePrivateProfileStringA(section, key, text, nativePath(file).c_str()) != FALSE;
}

}  // namespace rbr::platform
