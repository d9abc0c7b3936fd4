#pragma once
// What the host names a note by (its call types, the plug-in's own notes, the definition files' names)
// and the names its co-driver bank has samples for.
#include <cstdint>
#include <string>
#include <vector>

#include "host/NoteNames.h"
#include "pacenotes/PaceNoteRecord.h"

namespace sim {

// Every name the host's co-driver bank has a sample for.
const std::vector<std::string>& bankNames();

// The plug-in's identifier of a record: bits 19-30 of an extended record (flag bit 14), else its type.
unsigned noteId(const rbr::pacenotes::PaceNoteRecord& note);

// "FASTLEFT", "EMPTY_CALL", or "id 300" for an identifier neither the host nor the plug-in's own notes
// name; for an extended record the identifier in bits 19-30 and the standard call the host plays.
std::string describeNote(const rbr::pacenotes::PaceNoteRecord& note);
// The same, with the name the stage's definition files give a note ("SQUARELEFT") before "id 121".
std::string describeNote(const rbr::pacenotes::PaceNoteRecord& note, const rbr::pacenotes::PaceNoteRecord* stage,
                         int count);

inline constexpr uint32_t kPlayedFlag = 0x200;

}  // namespace sim
