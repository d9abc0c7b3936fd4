#pragma once
// One pace note as the host keeps it in memory and the track file stores it: 12 bytes.
#include <cstddef>
#include <cstdint>

namespace rbr::pacenotes {

#pragma pack(push, 1)
struct PaceNoteRecord {
    uint16_t type;    // the host's call type (or the standard call when bit 14 is set)
    int16_t value;    // sample index, setting x 100, or two file-name characters
    uint32_t flags;
    float location;   // metres from the stage start
};
#pragma pack(pop)

static_assert(sizeof(PaceNoteRecord) == 12, "the host's record is 12 bytes");
static_assert(offsetof(PaceNoteRecord, type) == 0, "layout");
static_assert(offsetof(PaceNoteRecord, value) == 2, "layout");
static_assert(offsetof(PaceNoteRecord, flags) == 4, "layout");
static_assert(offsetof(PaceNoteRecord, location) == 8, "layout");

}  // namespace rbr::pacenotes
