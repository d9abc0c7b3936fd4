#pragma once
// Demo stages: a plausible road (turns, hazards, straights), its pace notes as a co-driver would write
// them, and a complete track data file around them. Everything follows from the seed alone, the same
// on every machine (only the engine's raw output is used, never a library distribution).
#include <cstdint>
#include <string>
#include <vector>

#include "dls/DlsBuilder.h"
#include "pacenotes/PaceNoteRecord.h"

namespace korvane::tools {

using rbr::pacenotes::PaceNoteRecord;

// A call of the default definition set beyond the legacy identifiers, stored in the standard-call
// form: the host plays `standard` (a legacy identifier) while the plug-in reads `id`.
struct ExtendedCall {
    const char* name;
    uint16_t id;
    uint16_t standard;
};

// The extended turns of the default definition set, one list per direction from the tightest to the
// fastest, and the extended hazards.
const std::vector<ExtendedCall>& extendedLeftTurns();
const std::vector<ExtendedCall>& extendedRightTurns();
const std::vector<ExtendedCall>& extendedHazards();

struct StageOptions {
    uint32_t seed = 1;
    float length = 5000.0f;            // metres from START to FINISH
    std::string definitions = "Rbr.ini";  // named by the PACENOTES_FILE and RANGES_FILE records
    bool registrationZone = true;
};

// START, the file-name records, the notes, SPLITs, FINISH and END_OF_TRACK, ascending by location.
std::vector<PaceNoteRecord> generateNotes(const StageOptions& options);

// A crest call (OVERCREST) at the top of each bridge where the road of these notes passes over an
// earlier part of itself; the notes stay sorted. The demo stages leave it out: their notes stay as they
// are, since tests and figures rest on them.
void addBridgeCrests(const StageOptions& options, std::vector<PaceNoteRecord>& notes);

// The whole track file content around the notes: three animation sets ("Track", "Driveline",
// "Cameras") and every top-level segment.
rbr::dls::DlsTrackData generateTrack(const StageOptions& options, const std::vector<PaceNoteRecord>& notes);

// Records of a definition-file name: two characters per record at 0.00001 m steps.
std::vector<PaceNoteRecord> fileNameRecords(uint16_t kind, const std::string& name);

struct DemoStage {
    int number;          // map number: section "Map%02d" of tracks.ini
    const char* file;    // below Maps, without extension
    const char* title;
    StageOptions options;
};
const std::vector<DemoStage>& demoStages();

// tracks.ini naming the demo stages.
std::string tracksIni(const std::vector<DemoStage>& stages);

}  // namespace korvane::tools
