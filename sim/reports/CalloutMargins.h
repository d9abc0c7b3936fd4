#pragma once
// How early the co-driver is: for every note called, the time from the end of the note's main sample
// to the moment the car reaches the note (negative: the call ended after the car was there). The
// session feeds it the car's way and what each report queued; the summary and the timeline ask it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"

namespace sim {

// A run ended: its way and its calls go with it (timeline indexes start again at 0).
void forgetMargins();

// Where the car is at a run time; every report.
void noteCarAt(double runTime, float location);

// The notes called in one report (newly played, spoken kinds) in the order the co-driver says them,
// and the timeline samples [firstSample, endSample) queued in that report. Each note's main sample is
// the next call sample; a note with a modifier also owns the call sample after it. FINISH, said
// after the line, has no margin.
void noteCalls(const std::vector<rbr::pacenotes::PaceNoteRecord>& called, size_t firstSample, size_t endSample);

// The margin of timeline sample `index` when it is a note's main sample and the car has reached the
// note since the sample was queued; none otherwise.
std::optional<double> callMargin(size_t index);

struct MarginFigures {
    size_t count = 0;      // calls with a margin
    double median = 0;     // seconds
    double percentile5 = 0;
    double earlyShare = 0;  // of the calls, the part ending at least kEarlyEnough before the note
};
inline constexpr double kEarlyEnough = 1.0;  // seconds
// The figures of the main samples among timeline samples [firstSample, endSample).
MarginFigures marginFigures(size_t firstSample, size_t endSample);
// "margins of N calls: median X s, 5th percentile Y s, Z % at least 1.0 s early", or "margins: none".
std::string formatMargins(const MarginFigures& figures);

}  // namespace sim
