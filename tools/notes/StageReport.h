#pragma once
// A picture of a stage's timing for its author: the speed along the stage, every call at its note
// coloured by how early it ends, the place where each call is made, and the margins as bars.
#include <cstdint>
#include <string>

#include "tools/notes/CalloutTiming.h"

namespace korvane::tools {

// Where things are drawn, shared with whoever reads the picture back.
struct ReportLayout {
    static constexpr int width = 1600, height = 600;
    static constexpr int left = 70, right = 20;
    static constexpr int speedTop = 50, speedBottom = 250;  // the speed line
    static constexpr int notesTop = 270, notesBottom = 310;  // one bar per call, at its note
    static constexpr int callsY = 322;                        // the call points
    static constexpr int marginTop = 340, marginBottom = 580; // margin bars around the zero line
    static constexpr double marginRange = 4.0;                // seconds up and down

    float start, end;  // metres on the axis
    int xOf(float location) const;
};

struct Rgb {
    uint8_t r, g, b;
};
// The colour of a call by its margin: early enough, early but short of it, or late.
inline constexpr Rgb kEarly{0x2e, 0xa0, 0x43}, kShort{0xf0, 0xa0, 0x20}, kLate{0xd6, 0x27, 0x28};
inline constexpr Rgb kSpeedLine{0x1f, 0x5f, 0xbf};
Rgb marginColour(double margin, double early);

// Writes OUT as a PNG of ReportLayout's size; false with `error` set when it cannot.
bool writeStageReport(const std::string& out, const std::string& title, const StageTiming& timing,
                      const SpeedProfile& speed, double early, std::string& error);

}  // namespace korvane::tools
