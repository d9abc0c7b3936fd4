#pragma once
// Private-profile (ini) functions with the Windows semantics, on every backend.
#include <cstdint>

namespace rbr::platform {

// Like GetPrivateProfileStringA: copies at most size - 1 characters into buffer and returns the count.
// A null section lists the sections, a null key lists the keys of a section, each name
// zero-terminated and the list ended by an extra zero.
uint32_t getProfileString(const char* section, const char* key, const char* defaultText, char* buffer,
                          uint32_t size, const char* file);

// Like WritePrivateProfileStringA: a null text deletes the key, a null key deletes the section.
bool writeProfileString(const char* section, const char* key, const char* text, const char* file);

}  // namespace rbr::platform
