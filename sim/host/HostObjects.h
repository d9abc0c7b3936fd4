#pragma once
// The host's own objects that host values lie in: the loaded stage, the car and the dashboard. The
// plug-in reaches their fields through pointers, at the offsets its profile gives; these structs are
// where the simulator keeps them (its profiles are written from them).
#include <cstdint>

#include "core/host/HostRecords.h"

struct rbr::abi::HostStage {
    HostPaceNoteTable paceNotes;
    int32_t calloutSuspended;    // non-zero while callouts must not run
    float length;                // metres
    float referenceDistance;     // subtracted by the editor's jump from targets beyond it
    int32_t number;              // map number
    char variant[16];            // track variant suffix, possibly empty
};

struct rbr::abi::HostReplay {
    int32_t state;               // 2 playing, 4 paused
    float motion[4];
    int32_t stageLoadWord;       // cleared by the plug-in at every stage load
};

namespace sim {

struct CarRecord {
    float rawPosition;
    float motion;                // above 0 while the car can be moved
    int32_t state;               // 0 and 4 allow a jump
    int32_t canReposition;
    float speed;                 // metres per second
    uint8_t damageBlock[96];
};

// The dashboard object, while the host has one: the two dashboards' positions as floats.
struct DashboardRecord {
    float miniDash[2];
    float fullDash[2];
};

}  // namespace sim
