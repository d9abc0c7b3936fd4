#pragma once
// The co-driver's voice: sample files of the sound package chosen by the setting "sounds", loaded
// whole into the definitions that name them.
#include <string>
#include <vector>

#include "pacenotes/config/PaceNoteDefinition.h"

namespace rbr::pacenotes {

// "Plugins\Korvane\sounds\" + the setting "sounds" + "\", below the host folder.
std::string soundPackageFolder();

// Loads the content of every sample file the definition names, in order: sample i is entry i. A file
// that is missing, unreadable or empty leaves an empty sample, so that the editor's label of an entry
// and the sample played for its index are the same one.
void loadSamples(config::PaceNoteDefinition& definition);

// True when entry `index` of the definition names a sample that did not load (nothing of the package
// is heard for it).
bool sampleMissing(const config::PaceNoteDefinition& definition, size_t index);
// The editor's text for entry `index`: its translated label, marked when the sample is missing.
std::string sampleCaption(const config::PaceNoteDefinition& definition, size_t index);

// The sample to play for a requested index: -1 picks one of the loaded samples with the runtime's
// rand() (platform/Random.h) when there are several; an index past the end gives the first. Null
// without a loaded sample; an empty sample for an index whose file is missing.
const std::string* pickSample(const std::vector<std::string>& samples, int index);

}  // namespace rbr::pacenotes
