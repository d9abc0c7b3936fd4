#pragma once
// The loaded stage: its pace-note table (host memory, from the track file of "Maps/tracks.ini")
// and the host's raw stage coordinate.
#include <string>
#include <vector>

#include "host/HostObjects.h"
#include "pacenotes/PaceNoteRecord.h"

namespace sim {

// The host's raw position is not metres: the plug-in has to convert with stageLocation.
inline constexpr float kRawAtStart = 1000.0f;
inline constexpr float kRawPerMetre = 2.5f;
inline float rawFromMetres(float metres) { return kRawAtStart + metres * kRawPerMetre; }

// Host function.
float stageLocation(rbr::abi::HostStage* stage, float raw);

// The track file of section "Map%02d" of Maps/tracks.ini, empty with a message when it names none.
std::string stageFile(int number, std::string& error);

// Reads section "Map%02d" of Maps/tracks.ini (TrackName, and DriveLineExt of [General]) and the
// track file's "Driveline" pace notes, and installs the stage in the image.
bool loadStage(int number, std::string& error);
void unloadStage();

// The host's current table (the plug-in may have replaced it); empty without a stage.
const rbr::pacenotes::PaceNoteRecord* stageNotes(int& count);
const std::string& stageTrackFile();

}  // namespace sim
