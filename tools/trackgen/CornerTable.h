#pragma once
// What each turn call means on the road: the range of its heading change and of its radius, from a
// hairpin to a flat kink, for the legacy calls and the extended one-to-six scale alike. The generator
// builds its corners from it and the tests hold the road to it.
#include <cstdint>

#include "pacenotes/PaceNoteRecord.h"

namespace korvane::tools {

struct CornerRange {
    const char* call;          // the call's name in the default definition set
    float angleLow, angleHigh;    // heading change through the whole turn, degrees
    float radiusLow, radiusHigh;  // radius of its arc, metres
};

struct Corner {
    const CornerRange* range;  // null when the note is no turn
    int direction;             // -1 left (heading turns down), +1 right
};

// The turn a note calls: an extended call (standard-call form) by its identifier, else the legacy one.
Corner cornerOf(const rbr::pacenotes::PaceNoteRecord& note);

}  // namespace korvane::tools
