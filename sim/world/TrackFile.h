#pragma once
// The host's reading of a track data file: the pace notes and the road of the animation set "Driveline".
#include <string>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"

namespace sim {

// False with a message when the file is missing, not a track file or its tables do not fit in it.
bool readDrivelineNotes(const std::string& path, std::vector<rbr::pacenotes::PaceNoteRecord>& notes,
                        std::string& error);

// The road of the "Driveline" set: a point per channel entry (x, y, z) with its distance from the
// start. False with a message when the file has no such points.
struct PathPoint {
    float distance, x, y, z;
};
bool readDrivelinePath(const std::string& path, std::vector<PathPoint>& points, std::string& error);

}  // namespace sim
