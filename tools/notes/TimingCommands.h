#pragma once
// The timing parts of korvane-notes: "check --speed" and "report --png". Both run with the stage's
// definitions installed as the process-wide lookup.
#include <string>
#include <vector>

#include "codriver/PaceNoteHandler.h"
#include "pacenotes/PaceNoteRecord.h"

namespace korvane::tools {

struct TimingOptions {
    std::string speed;    // SPEED: m/s or a TSV speed profile; empty: the default of the command
    float leadTime = 2.0f;  // the host's call-out lead time, seconds
    double early = 1.0;   // a call must end this long before its note
    std::string timing;   // "ahead" or "fixed"; empty: the game folder's setting "calloutTiming"
};

// The engine timing the options ask for.
rbr::pacenotes::CalloutTiming engineTiming(const TimingOptions& options);

// Prints the late notes with their fixes and a count. Returns the number of late notes, or -1 with
// `error` set when the speed cannot be read.
int checkTiming(const std::vector<rbr::pacenotes::PaceNoteRecord>& notes, const TimingOptions& options,
                std::string& error);

// Writes the stage's timing picture to `png`. False with `error` set.
bool reportTiming(const std::vector<rbr::pacenotes::PaceNoteRecord>& notes, const TimingOptions& options,
                  const std::string& title, const std::string& png, std::string& error);

}  // namespace korvane::tools
