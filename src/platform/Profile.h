#pragma once
// Private-profile (ini) functions with the Windows semantics, on every backend.
//
// Sections and keys match ignoring letter case with white space around names trimmed (also in the
// query); the first matching section is the only one searched, and its first matching key wins.
// Values are trimmed and one pair of matching surrounding quotes (' or ") is removed. Lines end with
// LF, CRLF or CR. Lines starting with ';' are never listed as keys; lines without '=' are neither
// listed nor readable. Every read sees the file as it is now; every write goes to the file at once.
#include <cstdint>
#include <string>
#include <vector>

namespace rbr::platform {

// Like GetPrivateProfileStringA: copies at most size - 1 characters into buffer and returns the count.
// A missing file, section or key gives defaultText (trailing blanks dropped; null means empty).
// A null section lists the sections, a null key lists the keys of a section, each name
// zero-terminated and the list ended by an extra zero. A list that does not fit with a byte to spare
// ends with its last name cut short and two zeros, and the count is size - 2. An empty key list
// gives defaultText.
uint32_t getProfileString(const char* section, const char* key, const char* defaultText, char* buffer,
                          uint32_t size, const char* file);

// Like WritePrivateProfileStringA: a null text deletes the key, a null key deletes the section.
// Every other line keeps its place; file and section are created as needed. False on failure or
// a null section. On posix untouched lines keep their bytes (line endings included) and new lines
// take the line ending the file already uses; Windows writes the file in its own form.
bool writeProfileString(const char* section, const char* key, const char* text, const char* file);

struct ProfileWrite {
    std::string section;
    std::string key;
    std::string text;
};

// The same file as writeProfileString for each entry in order, with the file read and written once.
bool writeProfileStrings(const std::vector<ProfileWrite>& writes, const char* file);

}  // namespace rbr::platform
