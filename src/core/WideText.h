#pragma once
// The host's wide texts (UTF-16 on Windows, UTF-32 elsewhere) as UTF-8.
#include <string>

namespace rbr {

// Empty for null. Unpaired surrogates become U+FFFD.
std::string utf8FromWide(const wchar_t* text);

}  // namespace rbr
