#pragma once
// The files of a session's runs in the game folder: callouts-<n>.wav/.tsv for every drive or replay
// (n counts the session's runs from 1) and callouts.wav/.tsv, a copy of the latest, for the scripts
// that read one file.
#include <cstddef>
#include <string>

namespace sim {

// Writes the sound player's run as the session's next numbered run and as the latest. The session's
// first run removes the numbered files an earlier session left, so the folder holds one session.
bool finishRun(std::string& error);

// The runs this session has written, and the file of run n with an extension (".wav", ".tsv").
size_t runsWritten();
std::string runFile(size_t n, const std::string& extension);

}  // namespace sim
