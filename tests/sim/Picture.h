#pragma once
// PNG files the simulator's screenshot command writes, read back for pixel checks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first
    std::array<uint8_t, 3> at(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// False when the file is missing or no PNG.
bool readPicture(const std::string& path, Picture& picture);

// Whether a display is there for the window (the suites run under xvfb-run).
bool haveDisplay();

}  // namespace simtest
