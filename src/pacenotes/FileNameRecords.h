#pragma once
// The definition file names a stage stores among its pace notes: records of the kind (4095 pace
// notes, 4094 ranges) at the very start of the stage, each carrying the next two characters.
#include <cstdint>
#include <string>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"

namespace rbr::pacenotes {

// The one or two characters a file-name record carries; empty when its first is zero.
std::string nameChars(const PaceNoteRecord& record);

// The name carried by the records of kind in [first, last), in their order.
std::string decodeFileName(const PaceNoteRecord* first, const PaceNoteRecord* last, uint32_t kind);
inline std::string decodeFileName(const std::vector<PaceNoteRecord>& records, uint32_t kind) {
    return decodeFileName(records.data(), records.data() + records.size(), kind);
}

// The records that carry name for kind, at increasing tiny locations so they sort before every note.
std::vector<PaceNoteRecord> encodeFileName(uint32_t kind, const std::string& name);

}  // namespace rbr::pacenotes
