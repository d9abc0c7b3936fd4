#pragma once
// One pace note as the host keeps it in memory and the track file stores it: 12 bytes.
//
// The host sees its own call type in `type`. An extended record (bit 14 of flags) keeps the plug-in's
// identifier in bits 19-30 of flags and a standard call for the host in `type`, so the host still
// plays something it knows.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pacenotes/PaceNoteIdentifiers.h"

namespace rbr::pacenotes {

#pragma pack(push, 1)
struct PaceNoteRecord {
    uint16_t type;    // the host's call type (or the standard call when bit 14 is set)
    int16_t value;    // sample index, setting x 100, or two file-name characters
    uint32_t flags;
    float location;   // metres from the stage start

    enum Flag : uint32_t {
        Narrows = 0x1,
        Wideout = 0x2,
        Tightens = 0x4,
        SoundFile = 0x8,        // own sample index in bits 16-18
        Unnamed10 = 0x10,
        DontCut = 0x20,
        Cut = 0x40,
        TightensBad = 0x80,
        Sticky = 0x100,         // on setting notes: the setting outlives the next call
        NoLink = 0x100,         // on calls: no link word and no "and" towards the next call
        Played = 0x200,         // run time only
        Long = 0x400,
        Unnamed800 = 0x800,
        Unnamed1000 = 0x1000,
        Maybe = 0x2000,
        StandardCall = 0x4000,  // extended record
        Reserved8000 = 0x8000,  // never interpreted, always kept
        SampleIndexMask = 0x70000,
        ExtendedIdMask = 0x7FF80000,
        Passed = 0x80000000,    // run time only

        // Modifiers of which a record carries at most one when edited through setFlag.
        ExclusiveModifiers = Narrows | Wideout | Tightens | Unnamed10 | DontCut | Cut | TightensBad | Long |
                             Unnamed800 | Unnamed1000 | Maybe,
        RunTimeMarks = Played | Passed,
    };
    static constexpr int SampleIndexShift = 16;
    static constexpr int ExtendedIdShift = 19;
    static constexpr uint32_t StandardCallKeyBit = 0x8000;

    // The plug-in's identifier: bits 19-30 for an extended record, else `type`. Read for every note
    // at every position report: kept inline.
    uint16_t id() const {
        if (flags & StandardCall) return static_cast<uint16_t>((flags & ExtendedIdMask) >> ExtendedIdShift);
        return type;
    }
    // Writes id as a plain record, then makes it extended when its definition names a standard call.
    void setId(uint32_t id);

    int soundIndex() const;
    void setSoundIndex(int index);

    float calloutValue() const;
    void setCalloutValue(float value);

    uint32_t modifier() const;
    void setFlag(uint32_t flag);
    void clearFlag(uint32_t flag);
    bool hasFlag(uint32_t flag) const { return (flags & flag) != 0; }

    // A key of PaceNoteStandardCalls (0x8000 + legacy call) for an extended record, else 0.
    uint32_t standardCall() const;
    void setStandardCall(uint32_t key);

    // The two file-name characters of a PACENOTES_FILE or RANGES_FILE record (offsets 2 and 3).
    char nameChar(int index) const;
    void setNameChars(char first, char second);

    // The flags as a file keeps them: without the run-time marks.
    uint32_t storedFlags() const { return flags & ~uint32_t(RunTimeMarks); }

    bool isMarker() const { return ids::isMarker(id()); }
    bool isSoundIndex() const { return id() == ids::SoundIndex; }
    bool isCalloutSetting() const { return isCalloutSettingId(id()); }
    bool isRangesFile() const { return id() == ids::RangesFile; }
    static bool isCalloutSettingId(uint32_t id) {
        return id == ids::CalloutAdjust || id == ids::CalloutTime || id == ids::CalloutDistance;
    }
    // The setting notes: the callout settings and the sample index (their flag 0x100 is Sticky).
    static bool isSettingId(uint32_t id) { return id == ids::SoundIndex || isCalloutSettingId(id); }
    static bool isDistanceId(uint32_t id) { return ids::isDistanceId(id); }
    static bool isExclusiveModifier(uint32_t flag) {
        return flag != 0 && (flag & ~uint32_t(ExclusiveModifiers)) == 0 && (flag & (flag - 1)) == 0;
    }
};
#pragma pack(pop)

static_assert(sizeof(PaceNoteRecord) == 12, "the host's record is 12 bytes");
static_assert(offsetof(PaceNoteRecord, type) == 0, "layout");
static_assert(offsetof(PaceNoteRecord, value) == 2, "layout");
static_assert(offsetof(PaceNoteRecord, flags) == 4, "layout");
static_assert(offsetof(PaceNoteRecord, location) == 8, "layout");
static_assert(std::is_trivially_copyable_v<PaceNoteRecord> && std::is_standard_layout_v<PaceNoteRecord>,
              "records are copied byte-wise to and from the host");

}  // namespace rbr::pacenotes
