#pragma once
// The co-driver's voice: sample files of the sound package chosen by the setting "sounds", loaded
// whole into the definitions that name them.
#include <string>
#include <vector>

#include "pacenotes/config/PaceNoteDefinition.h"

namespace rbr::pacenotes {

// "Plugins\Korvane\sounds\" + the setting "sounds" + "\", below the host folder.
std::string soundPackageFolder();

// Appends the content of every sample file the definition names (in order) to its samples; a file
// that is missing, unreadable or empty is skipped, so later samples move up.
void loadSamples(config::PaceNoteDefinition& definition);

// The sample to play for a requested index: -1 picks one with the runtime's rand() (platform/Random.h)
// when there are several; an index past the end gives the first. Null without samples.
const std::string* pickSample(const std::vector<std::string>& samples, int index);

}  // namespace rbr::pacenotes
