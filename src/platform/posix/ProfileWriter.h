#pragma once
// The posix backend's ini writer: the file as lines that keep their own line endings, edited in
// memory and written back once. Untouched lines stay byte for byte; new lines take the line ending
// the file already uses (LF for a file without any).
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace rbr::platform::posix {

// Applies the writes in order to the file's text (empty when the file does not exist); text null
// deletes a key, key null a section, as writeProfileString does.
struct ProfileEdit {
    const char* section;
    const char* key;
    const char* text;
};
std::string editProfileText(const std::string& bytes, const std::vector<ProfileEdit>& edits);

}  // namespace rbr::platform::posix
