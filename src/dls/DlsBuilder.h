#pragma once
// Writes a new track data file from segment contents: what a track authoring tool produces. The layout
// is the authoring order (top-level segments first, then each set's header beside its channels), not
// the canonical order DlsFile::save writes, so a file made here is also a fair first input for it.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dls/DlsFile.h"
#include "pacenotes/PaceNoteRecord.h"

namespace rbr::dls {

struct DlsChannelData {
    int32_t count = 0;           // element count; for "RallySchoolData" the size field
    std::vector<uint8_t> bytes;  // no bytes: the channel has no data (offset 0)
};

struct DlsSetData {
    std::string name;
    // Channels "SigTriggerData" (14) to "RallySchoolData" (21), index = type - 14.
    std::array<DlsChannelData, 8> channels;

    DlsChannelData& channel(int32_t type) { return channels[size_t(type - SigTriggerData)]; }
    const DlsChannelData& channel(int32_t type) const { return channels[size_t(type - SigTriggerData)]; }
    void setPaceNotes(const std::vector<pacenotes::PaceNoteRecord>& records);
};

struct DlsTrackData {
    int32_t headerWord12 = 0;  // not interpreted by anyone; carried over
    std::vector<DlsSetData> sets;
    // Top-level segments by type (5..13). A missing type is absent (offset 0; -1 for "RegistrationZone").
    // Without an explicit "Names" segment one is made from the set names.
    std::map<int32_t, std::vector<uint8_t>> topLevel;
    // Bytes of 0xEE written after every segment: they belong to the segment in front when it is read.
    uint32_t padding = 0;
};

// The "Names" segment for these set names: a 4-byte length, then the zero-terminated names. The name
// offset of name i is where its text starts after the first 4 bytes.
std::vector<uint8_t> buildNames(const std::vector<std::string>& names, std::vector<int32_t>& nameOffsets);

std::vector<uint8_t> buildDlsImage(const DlsTrackData& track);

std::vector<uint8_t> recordBytes(const std::vector<pacenotes::PaceNoteRecord>& records);

}  // namespace rbr::dls
