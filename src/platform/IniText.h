#pragma once
// Text helpers shared by the ini readers and writers of both backends: white space as the profile
// functions trim it, and ASCII lower case for names compared ignoring case.
#include <string>
#include <string_view>

namespace rbr::platform::initext {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

inline std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

inline std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace rbr::platform::initext
