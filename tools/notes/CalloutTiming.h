#pragma once
// When each call of a stage ends against when the car gets to its note: the plug-in's own callout
// engine runs over the notes on a stand-in host whose car follows a speed profile, and the samples it
// hands over queue one after another as the host's player speaks them. Definitions come from the
// installed definition lookup (the stage's own set).
#include <cstddef>
#include <string>
#include <vector>

#include "codriver/PaceNoteHandler.h"
#include "pacenotes/PaceNoteRecord.h"
#include "tools/notes/SpeedProfile.h"

namespace korvane::tools {

// The host's own samples are not at hand: a call spoken from the host's bank is taken to last this long.
inline constexpr double kHostSampleSeconds = 0.8;

struct CallTiming {
    size_t index;           // of the note in the stage's list
    rbr::pacenotes::PaceNoteRecord note;
    std::string name;       // the note's definition name
    float calledAt;         // the car's location when the call was queued
    float speedAtNote;      // m/s
    double queued, start, end;  // seconds from the start: handed over, starts, its main sample ends
    double groupEnd;        // the end of its group: the call, its modifier and the link word or distance after it
    double reached;         // when the car gets to the note; negative when it never does
    double waited() const { return start - queued; }
    double margin() const { return reached - end; }
    double groupMargin() const { return reached - groupEnd; }
};

struct StageTiming {
    std::vector<CallTiming> calls;  // ordered by the time they were queued
    float start = 0, end = 0;       // metres driven
    size_t samples = 0;             // every sample queued
};

// Drives the stage from its START to its FINISH (or last note) at 60 reports a second with the lead
// time of the host (seconds) and the engine's timing. FINISH, said after the line, and the silent
// EMPTY_CALL are not listed; nor is a note that sounded nothing (the host's bank has no sample of its
// name).
StageTiming timeCallouts(const std::vector<rbr::pacenotes::PaceNoteRecord>& notes, const SpeedProfile& speed,
                         float leadTime, rbr::pacenotes::CalloutTiming engineTiming);

// The length of a WAV sample in seconds from its header; 0 when the bytes are no WAV.
double wavSeconds(const std::string& bytes);

// Whether the host's co-driver bank has a sample of that name (its calls, link words, modifiers and
// numbers).
bool hostBankHas(const std::string& name);

}  // namespace korvane::tools
