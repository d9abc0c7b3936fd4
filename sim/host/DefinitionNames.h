#pragma once
// The names of the notes a stage's definition files define (SQUARELEFT for identifier 121, ...), read
// as the plug-in reads them: the file named by the stage's PACENOTES_FILE records ("Rbr.ini" when it
// names none) below Plugins/Korvane/config/pacenotes, its packages and their categories.
#include <string>

#include "pacenotes/PaceNoteRecord.h"

namespace sim {

// The stage's definition-file name, carried two characters a record by its PACENOTES_FILE records.
std::string pacenotesFileOf(const rbr::pacenotes::PaceNoteRecord* notes, int count);

// The name the stage's definition files give the identifier, or empty. The files are read again only
// when the stage names another file.
std::string definedNoteName(const rbr::pacenotes::PaceNoteRecord* notes, int count, unsigned id);

}  // namespace sim
