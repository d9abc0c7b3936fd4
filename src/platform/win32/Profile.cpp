#include "platform/Profile.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/win32/WideText.h"

namespace rbr::platform {

namespace {

// Names, values and defaults in the system code page, as the narrow profile functions take them: a
// value keeps the file's own bytes. Only the path is UTF-8, so any file name opens.
std::wstring codePageText(const char* text) {
    const int length = int(std::strlen(text));
    const int n = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, length, out.data(), n);
    return out;
}

// A text that may be null: null stays null.
struct OptionalText {
    explicit OptionalText(const char* text) : present(text != nullptr), wide(text ? codePageText(text) : L"") {}
    const wchar_t* get() const { return present ? wide.c_str() : nullptr; }
    bool present;
    std::wstring wide;
};

}  // namespace

uint32_t getProfileString(const char* section, const char* key, const char* defaultText, char* buffer,
                          uint32_t size, const char* file) {
    if (!buffer || size == 0) return 0;
    // Trailing blanks of the default are dropped, as the narrow function does.
    std::string fallback = defaultText ? defaultText : "";
    while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
    const OptionalText wideSection(section), wideKey(key), wideDefault(defaultText ? fallback.c_str() : nullptr);
    // The narrow function's own way: the wide one into as many characters as the caller has bytes,
    // the result converted back to the code page.
    std::wstring wide(size, L'\0');
    const DWORD count = GetPrivateProfileStringW(wideSection.get(), wideKey.get(), wideDefault.get(), wide.data(), size,
                                                 win32::widePath(file ? file : "").c_str());
    int bytes = 0;
    if (count > 0) {
        bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(count), buffer, int(size - 1), nullptr, nullptr);
        if (bytes <= 0) bytes = int(size - 1);
    }
    buffer[bytes] = '\0';
    // A list ends with a second zero, a cut one too.
    if ((!section || !key) && uint32_t(bytes) + 1 < size) buffer[bytes + 1] = '\0';
    return uint32_t(bytes);
}

bool writeProfileString(const char* section, const char* key, const char* text, const char* file) {
    if (!section || !file) return false;
    const OptionalText wideSection(section), wideKey(key), wideText(text);
    return WritePrivateProfileStringW(wideSection.get(), wideKey.get(), wideText.get(),
                                      win32::widePath(file).c_str()) != FALSE;
}

}  // namespace rbr::platform
