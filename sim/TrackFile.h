#pragma once
// The host's reading of a track data file: the pace notes of the animation set "Driveline".
#include <string>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"

namespace sim {

// False with a message when the file is missing, not a track file or its tables do not fit in it.
bool readDrivelineNotes(const std::string& path, std::vector<rbr::pacenotes::PaceNoteRecord>& notes,
                        std::string& error);

}  // namespace sim
