#pragma once
// Paths cross the Windows API as UTF-16 and live in the plug-in as UTF-8, converted once at that
// border. A name with a lone surrogate (which NTFS allows) is kept as its three-byte form, so that it
// still opens; it is shown replaceably (displayName).
#include <windows.h>

#include <cstdint>
#include <string>

namespace rbr::platform::win32 {

inline std::string utf8(const wchar_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = uint16_t(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && uint16_t(text[i + 1]) >= 0xDC00 &&
            uint16_t(text[i + 1]) <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (uint16_t(text[++i]) - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::string utf8(const std::wstring& text) { return utf8(text.data(), text.size()); }

// UTF-8 (surrogates allowed, as utf8() writes them) to UTF-16; false at the first malformed sequence.
inline bool decodeUtf8(const std::string& text, std::wstring& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = uint8_t(text[i]);
        const size_t length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                                                                          : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        uint32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            const uint8_t next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = c << 6 | (next & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[length] || c > 0x10FFFF) return false;
        if (c >= 0x10000) {
            out += wchar_t(0xD800 + ((c - 0x10000) >> 10));
            out += wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += wchar_t(c);
        }
        i += length;
    }
    return true;
}

// A path for the wide API: '/' made '\'. Text that is no UTF-8 is taken in the system code page, as
// a path written by an older version or another program may be.
inline std::wstring widePath(const char* path) {
    std::string text = path ? path : "";
    for (char& c : text)
        if (c == '/') c = '\\';
    std::wstring out;
    if (decodeUtf8(text, out)) return out;
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    out.assign(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

inline std::wstring widePath(const std::string& path) { return widePath(path.c_str()); }

}  // namespace rbr::platform::win32
