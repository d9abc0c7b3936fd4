#pragma once
// The files of a session's runs in the game folder: callouts-<n>.wav/.tsv for every drive or replay
// (n counts the session's runs from 1) and callouts.wav/.tsv, a copy of the last run that called
// anything, the files a newcomer opens first.
#include <cstddef>
#include <string>

namespace sim {

// The run callouts.wav/.tsv hold: the session's last run that handed the sound player any sample, or
// its first run while none has (so they never hold an earlier session's run). Number 0 before a run.
struct CopiedRun {
    size_t number = 0;
    std::string what;  // "drive of stage 1"
    size_t samples = 0;
    double seconds = 0;
    std::string summary;  // the run's summary line
};

// Writes the sound player's run as the session's next numbered run, and as callouts.wav/.tsv unless it
// is silent and an earlier run of the session called something. The session's first run removes the
// numbered files an earlier session left, so the folder holds one session.
bool finishRun(const std::string& what, const std::string& summary, std::string& error);

// The runs this session has written, and the file of run n with an extension (".wav", ".tsv").
size_t runsWritten();
std::string runFile(size_t n, const std::string& extension);
const CopiedRun& copiedRun();

}  // namespace sim
