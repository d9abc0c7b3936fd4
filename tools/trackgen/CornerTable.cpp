#include "tools/trackgen/CornerTable.h"

namespace korvane::tools {

namespace {

// One row per call, the same for both directions. A hairpin, a square and a 90 say how far the road
// turns; the other calls say how fast, so their angles range widely and their radii set the speed,
// from about 10 m/s (hairpin) to flat out (flat, six). A hairpin stops short of 180 degrees so that
// its legs part rather than meet.
struct Row {
    uint16_t left, right;  // legacy identifiers, or extended ones with `extended` set
    bool extended;
    CornerRange range;
};

const Row kRows[] = {
    {0, 11, false, {"HAIRPIN", 140, 180, 10, 15}},
    {1, 10, false, {"90", 75, 105, 14, 22}},
    {2, 9, false, {"K", 55, 90, 20, 32}},
    {3, 8, false, {"MEDIUM", 30, 90, 32, 55}},
    {4, 7, false, {"FAST", 20, 70, 60, 110}},
    {5, 6, false, {"EASY", 10, 45, 110, 200}},
    {26, 25, false, {"FLAT", 3, 15, 220, 450}},
    {101, 111, true, {"1", 80, 140, 10, 16}},
    {102, 112, true, {"2", 55, 100, 16, 28}},
    {103, 113, true, {"3", 30, 90, 28, 50}},
    {104, 114, true, {"4", 20, 75, 50, 95}},
    {105, 115, true, {"5", 10, 50, 95, 180}},
    {106, 116, true, {"6", 3, 20, 180, 350}},
    {121, 122, true, {"SQUARE", 80, 100, 9, 14}},
    {123, 124, true, {"KINK", 3, 10, 150, 300}},
};

constexpr uint32_t kStandardCall = 0x4000;

}  // namespace

Corner cornerOf(const rbr::pacenotes::PaceNoteRecord& note) {
    const bool extended = note.flags & kStandardCall;
    const uint16_t id = extended ? uint16_t((note.flags >> 19) & 0xFFF) : note.type;
    for (const Row& row : kRows) {
        if (row.extended != extended) continue;
        if (id == row.left) return {&row.range, -1};
        if (id == row.right) return {&row.range, +1};
    }
    return {nullptr, 0};
}

}  // namespace korvane::tools
