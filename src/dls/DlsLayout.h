#pragma once
// The layout of the track data file's fixed parts, for the reader (DlsFile) and the builder
// (DlsBuilder) alike. All numbers are little-endian 32-bit words.
//   file header (56 bytes): magic "MINAATAD", version 18 at 8, a word nobody interprets at 12, the
//     offset of the animation-set table at 16, then the offsets of the top-level segments (20..52);
//   animation-set table: the set count, then per set its header's offset and size;
//   set header (68 bytes): the set's name offset at 0, then the element counts (4..32) and the data
//     offsets (36..64) of the channels "SigTriggerData" to "RallySchoolData".
#include <cstdint>

namespace rbr::dls {

enum DlsSegmentType : int32_t {
    DlsHeader = 1,
    AnimSetHeaders = 2,
    AnimSetDataHeader = 3,
    AnimationSets = 4,
    TriggerData = 5,
    Splines = 6,
    CameraSettings = 7,
    TrackEmitters = 8,
    HeliCam = 9,
    Spheres = 10,
    RegistrationZone = 11,
    AnimationIds = 12,
    Names = 13,
    SigTriggerData = 14,
    ReplayCameraChannel = 15,
    AnimationChannel = 16,
    BoolChannel = 17,
    RealChannel = 18,
    PaceNotes = 19,
    AnimData = 20,
    RallySchoolData = 21,
};

namespace layout {

inline constexpr char kMagic[8] = {'M', 'I', 'N', 'A', 'A', 'T', 'A', 'D'};
inline constexpr int32_t kVersion = 18;
inline constexpr int32_t kHeaderSize = 56;
inline constexpr int32_t kVersionField = 8;
inline constexpr int32_t kWord12Field = 12;
inline constexpr int32_t kSetTableField = 16;
inline constexpr int32_t kSetHeaderSize = 68;
inline constexpr int32_t kSetNameField = 0;

// Where the file header keeps the offset of each top-level segment, in header order (the builder's
// authoring order).
struct TopLevelField {
    int32_t type;
    int32_t field;
};
inline constexpr TopLevelField kTopLevelFields[] = {
    {Splines, 20}, {TriggerData, 24}, {CameraSettings, 28}, {TrackEmitters, 32},     {HeliCam, 36},
    {Spheres, 40}, {Names, 44},       {RegistrationZone, 48}, {AnimationIds, 52}};

// The header field of a top-level segment type; -1 for any other type.
constexpr int32_t headerField(int32_t type) {
    for (const TopLevelField& f : kTopLevelFields)
        if (f.type == type) return f.field;
    return -1;
}

// A set header's fields for channel (SigTriggerData..RallySchoolData).
constexpr int32_t channelCountField(int32_t channel) { return 4 + 4 * (channel - SigTriggerData); }
constexpr int32_t channelOffsetField(int32_t channel) { return 36 + 4 * (channel - SigTriggerData); }

// The set table's entry for set i: its header's offset and size, relative to the table's start.
constexpr int64_t setOffsetEntry(int64_t set) { return 4 + 8 * set; }
constexpr int64_t setSizeEntry(int64_t set) { return 8 + 8 * set; }

inline int32_t readInt(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return int32_t(v);
}

inline void writeInt(uint8_t* p, int32_t value) {
    uint32_t v = uint32_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

}  // namespace layout

}  // namespace rbr::dls
