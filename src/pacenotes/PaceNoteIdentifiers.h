#pragma once
// The identifier space of pace notes. Identifiers up to 32 (but 13 and 21-24) are calls the host knows;
// 4074-4095 are the plug-in's special notes; definition files add their own in between.
#include <cstdint>

namespace rbr::pacenotes::ids {

enum : uint32_t {
    HairpinLeft = 0,
    Left90 = 1,
    KLeft = 2,
    MediumLeft = 3,
    FastLeft = 4,
    EasyLeft = 5,
    EasyRight = 6,
    FastRight = 7,
    MediumRight = 8,
    KRight = 9,
    Right90 = 10,
    HairpinRight = 11,
    Twisty = 12,
    DistanceCall = 13,
    Narrows = 14,
    Wideout = 15,
    OverCrest = 16,
    Ford = 17,
    Care = 18,
    Bump = 19,
    Jump = 20,
    Start = 21,
    Finish = 22,
    Split = 23,
    EndOfTrack = 24,
    FlatRight = 25,
    FlatLeft = 26,
    Bridge = 27,
    GoStraight = 28,
    KeepRight = 29,
    KeepLeft = 30,
    KeepMiddle = 31,
    Caution = 32,
    LastLegacy = 32,

    CalloutAdjust = 4074,
    EmptyCall = 4075,
    Placeholder = 4076,
    CautionWater = 4077,
    SoundFile = 4078,
    SoundIndex = 4079,
    Distance = 4080,  // low half of a distance identifier
    NoCall = 4081,
    Onto = 4082,
    Into = 4083,
    And = 4084,
    CalloutTime = 4085,
    CalloutDistance = 4086,
    StandardCall = 4087,
    Tightens = 4088,
    TightensBad = 4089,
    Cut = 4090,
    DontCut = 4091,
    Long = 4092,
    Maybe = 4093,
    RangesFile = 4094,
    PacenotesFile = 4095,

    // Identifiers from definition files stay at or below this; above it the special notes live.
    LastDefinable = 4000,
    // Largest identifier that fits the extended field of a record.
    LastExtended = 4095,
};

// A distance in metres as a call identifier: the metres in the high half, 4080 in the low half.
constexpr uint32_t distanceId(uint32_t metres) { return (metres << 16) + Distance; }
constexpr uint32_t distanceOf(uint32_t id) { return id >> 16; }
// Low half 4080 (a distance) or 4081 (no call).
constexpr bool isDistanceId(uint32_t id) {
    return (id & 0xFFFF) == Distance || (id & 0xFFFF) == NoCall;
}
constexpr bool isMarker(uint32_t id) { return id >= Start && id <= EndOfTrack; }

}  // namespace rbr::pacenotes::ids
