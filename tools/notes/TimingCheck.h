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

// How early the calls of a drive end, over the calls the car reached.
struct TimingFigures {
    size_t calls = 0;
    double callsEarly = 0;   // share of calls whose main sample ends at least `early` before the note
    double groupsEarly = 0;  // share whose whole group (call, modifier, link word or distance) does
    double median = 0, percentile5 = 0;  // of the calls' margins, seconds
    size_t after = 0;        // calls that end after the car is at the note
};
TimingFigures timingFigures(const StageTiming& timing, double early);
// "margins of N calls: X % at least E s early (call groups Y %), median M s, 5th percentile P s, K after the note"
std::string formatFigures(const TimingFigures& figures, double early);

}  // namespace korvane::tools
