#pragma once
// Finds what is wrong with camera settings the user or the car files supply, so that it can be said:
// values that do not parse (they read as 0), car lists naming no file or a missing one, missing sections.
#include <string>
#include <vector>

namespace rbr::config::camera {

// Appends one line per key of `section` whose value is not a number (or three numbers) to `problems`.
void checkSection(const std::string& file, const std::string& section, std::vector<std::string>& problems);

// What is wrong with the car list entry `section` naming `carFile` and with that file's interior
// camera sections; empty when nothing is.
std::string checkCarFile(const std::string& list, const std::string& section, const std::string& carFile);

}  // namespace rbr::config::camera
