/*
 * Converts a host wide string to UTF-8 one code point at a time. Surrogate pairs are joined only
 * where wchar_t is 16 bits. Stray surrogates and values past U+10FFFF become U+FFFD, and append()
 * writes the 1 to 4 byte form.
 */
#include "core/WideText.h"

namespace rbr {

namespace {

// The byte count is chosen by range; e.g. U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string utf8FromWide(const wchar_t* text) {
    std::string out;
    if (!text) return out;
    for (const wchar_t* p = text; *p; ++p) {
        char32_t c = static_cast<char32_t>(*p);
        if (sizeof(wchar_t) == 2 && isHigh(c) && isLow(static_cast<char32_t>(p[1]))) {
            // E.g. 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. p[1] is read only
            // after a high half, and a terminator there fails isLow.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            ++p;
        } else if (isHigh(c) || isLow(c) || c > 0x10FFFF) {
            c = 0xFFFD;
        }
        append(out, c);
    }
    return out;
}

}  // namespace rbr
