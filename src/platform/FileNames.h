#pragma once
// File names as the user reads them. A listed name is kept as the system gave it (posix: any bytes;
// Windows: UTF-8 of the wide name), so it opens again; what is shown of it must be valid UTF-8.
#include <cstdint>
#include <string>

namespace rbr::platform {

// name with every byte that does not belong to a well-formed UTF-8 sequence (overlong forms,
// surrogates and code points past U+10FFFF included) replaced by U+FFFD; valid names are unchanged.
inline std::string displayName(const std::string& name) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(name.size());
    const auto byte = [&](size_t i) { return i < name.size() ? uint8_t(name[i]) : uint8_t(0); };
    for (size_t i = 0; i < name.size();) {
        const uint8_t b = byte(i);
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF;  // range of the second byte
        if (b < 0x80) length = 1;
        else if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;   // overlong
            if (b == 0xED) high = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;   // overlong
            if (b == 0xF4) high = 0x8F;  // past U+10FFFF
        }
        bool valid = length > 0;
        for (size_t k = 1; valid && k < length; ++k) {
            const uint8_t c = byte(i + k);
            valid = k == 1 ? c >= low && c <= high : c >= 0x80 && c <= 0xBF;
        }
        if (valid) {
            out.append(name, i, length);
            i += length;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

}  // namespace rbr::platform
