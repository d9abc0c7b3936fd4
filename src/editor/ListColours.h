#pragma once
// Every colour the pace-note list draws with (ARGB), in one place, and the contrast of a text colour
// on its background: each text must read at 4.5:1 or better (WCAG AA) on the list and on the
// selection brush. A list that takes no input (while a new note is prepared) keeps these colours.
#include <cmath>
#include <cstdint>

namespace rbr::pacenotes::colours {

inline constexpr uint32_t kListBackground = 0xFF000000;  // the skin's list backdrop
inline constexpr uint32_t kSelection = 0xFF2A3A60;       // the selection brush: dark, so every text keeps reading
inline constexpr uint32_t kCallText = 0xFF8FB8FF;        // calls and settings: light blue
inline constexpr uint32_t kMarkerText = 0xFFFF8C8C;      // start, split and finish markers: light red
inline constexpr uint32_t kLocationText = 0xFFFFFFFF;
inline constexpr uint32_t kAheadText = 0xFF00FF00;       // the location of the note ahead of the car

// Relative luminance of an sRGB colour.
inline double luminance(uint32_t argb) {
    const auto channel = [](uint32_t value) {
        const double c = double(value & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

// From 1 (the same) to 21 (black on white).
inline double contrastRatio(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

}  // namespace rbr::pacenotes::colours
