#pragma once
// Records the host hands over or that the plug-in hands to it, as the host builds them. Where each
// record and every host value lies is not here: a host profile gives it (HostProfile.h).
#include <cstddef>
#include <cstdint>

#include "core/host/HostAbi.h"

namespace rbr::abi {

// The pace-note table of the stage's "Driveline" animation set: count records of 12 bytes.
struct HostPaceNoteTable {
    int32_t count;
    void* records;
};

// The loaded stage: an opaque host object, handed back to the host's stage functions.
struct HostStage;

// The host's replay player; its state, four motion values and stage-load word are host values of their own.
struct HostReplay;

struct HostFrame {               // one recorded frame, 48 bytes; first float the stage location
    float location;
    float rest[11];
};
static_assert(sizeof(HostFrame) == 48, "recorded frames are 48 bytes");

// The simulator's graphics device: an OpenGL context that is current on the game thread whenever the
// host draws a frame (the game's is a Direct3D 9 device).
inline constexpr uint32_t kGlDeviceKind = 0x4C47504F;  // "OPGL"
struct HostGlDevice {
    uint32_t kind;               // kGlDeviceKind
    int32_t width;               // the drawable in pixels (the settings XRes, YRes)
    int32_t height;
    void* context;               // the context handle of the simulator's window system
};

// The host's damage state: damaged objects (one per car part, with two operations in their table) in
// a container of one slot per part id. Severity is 0 (fine) to 4 (lost).
struct HostDamagedObject;
struct HostDamagedObjectSlots {
    int32_t(RBR_THISCALL* severity)(HostDamagedObject* self, const void* damageBlock);
    void(RBR_THISCALL* repair)(HostDamagedObject* self, void* damageBlock);
};
struct HostDamagedObject {
    const HostDamagedObjectSlots* slots;
    int32_t partId;
    int32_t corner;
};
inline constexpr int kDamageSlots = 256;
struct HostDamageContainer {
    void* damageBlock;
    HostDamagedObject* slots[kDamageSlots];
};
// The player car's damage block: at +16 while driving, at +80256 in a replay; offsets up to 15747.
inline constexpr uint32_t kDrivingDamageOffset = 16;
inline constexpr uint32_t kReplayDamageOffset = 80256;
inline constexpr uint32_t kDamageBlockSize = 15748;

// Interior cameras 3 (bonnet), 4 (second bonnet) and 5 (internal): 56-byte records, 48 bytes of
// position and orientation (buildCameraRecord), then the field of view in degrees and the near distance.
inline constexpr int kFirstInteriorCamera = 3, kInteriorCameras = 3;
struct HostCameraRecord {
    float values[14];
};
static_assert(sizeof(HostCameraRecord) == 56, "camera records are 56 bytes");
// The camera-switch list's argument: the new camera id in the second word.
struct HostCameraSwitch {
    int32_t kind;
    uint32_t camera;
};
}  // namespace rbr::abi
