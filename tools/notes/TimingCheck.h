#pragma once
// The notes a co-driver cannot say in time at a given speed, each with what would fix it.
#include <string>
#include <vector>

#include "tools/notes/CalloutTiming.h"

namespace korvane::tools {

struct LateNote {
    CallTiming call;
    std::string fix;
};

// Calls whose main sample ends less than `early` seconds before the car reaches the note (a call the
// car never reaches is not late).
std::vector<LateNote> findLateNotes(const StageTiming& timing, double early);

// One line per late note and a closing count.
std::string formatLateNotes(const std::vector<LateNote>& late, const StageTiming& timing, double early,
                            const std::string& speed);

}  // namespace korvane::tools
