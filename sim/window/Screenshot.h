#pragma once
// PNG files of the window's frames.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// RGB pixels, top row first. False with a message when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error);

}  // namespace sim
