#pragma once
// Layout of the host's memory as the plug-in reaches it: values and functions at fixed offsets from
// the load address of the host executable. The simulator places a HostImage and a HostCode at these
// offsets inside its own executable (linker section starts), so `moduleBase() + offset` works as it
// does in the game. Everything here is the simulator's layout; see the README on the real game.
#include <cstddef>
#include <cstdint>

#include "core/host/HostAbi.h"

namespace rbr::abi {

inline constexpr uintptr_t kHostImageOffset = 0x2000000;  // read-write values and the function table
inline constexpr uintptr_t kHostCodeOffset = 0x1f00000;   // read-only page: code-patch sites

// The pace-note table of the stage's "Driveline" animation set: count records of 12 bytes.
struct HostPaceNoteTable {
    int32_t count;
    void* records;
};

struct HostStage {
    HostPaceNoteTable paceNotes;
    int32_t calloutSuspended;    // non-zero while callouts must not run
    float length;                // metres
    float referenceDistance;     // subtracted by the editor's jump from targets beyond it
    int32_t number;              // map number
    char variant[16];            // track variant suffix, possibly empty
};

struct HostCar {
    float rawPosition;
    float motion;                // above 0 while the car can be moved
    int32_t state;               // 0 and 4 allow a jump
    int32_t canReposition;
    float speed;                 // metres per second
    uint8_t damageBlock[96];
};

struct HostReplay {
    int32_t state;               // 2 playing, 4 paused
    float motion[4];
    int32_t stageLoadWord;       // cleared by the plug-in at every stage load
};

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
// The dashboard object, while the host has one: the two dashboards' positions as floats.
struct HostDashboard {
    float miniDash[2];
    float fullDash[2];
};

// Host functions. Plain C calls inside the simulator; the game binds its own.
struct HostFunctions {
    void (*listenerInit)(HostListener* node);
    void (*addListener)(HostListenerList* list, HostListener* node);
    void (*addListenerForMode)(HostListenerList* list, int32_t mode, HostListener* node);
    void (*unlinkListener)(HostListener* node);
    void* (*alloc)(uint32_t size);
    void (*free)(void* block);
    float (*stageLocation)(HostStage* stage, float raw);
    float (*carSpeed)(HostStage* stage);
    void (*playSample)(const void* bytes, uint32_t length, int32_t flags);
    void (*pauseSounds)(int32_t flag);
    void (*stopCoDriverSounds)();
    void (*placeCar)(float framePosition);
    int32_t (*replayStep)();
    void (*replayRestart)();
    void (*replaySeekEnd)();
    void (*drawHud)();           // the host's HUD of the current frame
    const wchar_t* (*textLookup)(const char* key);
    // Sample of the host's co-driver bank: bytes or null, length through the pointer.
    const void* (*bankSample)(const char* name, int32_t index, uint32_t* length);
    void (*releaseBank)();
    FrameDrawFn frameDraw;       // the per-frame drawing call's own target (HostCode::frameDrawCall at start)
    // Unlinks the host's replay-sound node from the replay-sound list and returns it (null without one).
    HostListener* (*detachReplaySound)();
    // The damage container's constructor and destructor (the destructor frees the slot objects), and
    // the constructors of the tyre and wheel classes on a block of kDamagedObjectSize bytes.
    void (*damageContainerInit)(HostDamageContainer* container);
    void (*damageContainerDestroy)(HostDamageContainer* container);
    void (*tyreObjectInit)(HostDamagedObject* object, int32_t partId, int32_t corner);
    void (*wheelObjectInit)(HostDamagedObject* object, int32_t partId, int32_t corner);
    // Fills the first 12 floats of a camera record from position, target and up (4 floats each).
    void (*buildCameraRecord)(float* record, const float* pos, const float* target, const float* up);
};

struct HostLists {
    HostListenerList position;
    HostListenerList gameMode;
    HostListenerList camera;
    HostListenerList cameraSwitch;
    HostListenerList damage;
    HostListenerList replaySound;
};

struct HostImage {
    int32_t gameMode;
    HostStage* currentStage;
    HostCar* car;                // null when the host has no car object
    float calloutLeadTime;       // seconds
    HostReplay replay;
    HostFrame* frames;           // recorded frames of the run
    int32_t frameCount;
    float stageClock;
    float splitTimes[8];         // in the order of the stage's SPLIT notes
    uint32_t displayOptions[11];
    float wrongWayFloat;
    int32_t wrongWayInt;
    int32_t hasCoDriverBank;
    int32_t currentCamera;
    int32_t currentCarIndex;
    int32_t replayStepCounter;
    void* graphicsDevice;        // the simulator: a HostGlDevice while its window is open, else null
    void* mainWindow;            // the simulator: a platform::posix::WindowRecord while its window is open
    HostCameraRecord interiorCameras[kInteriorCameras];
    uint8_t hideExterior;        // non-zero: the car's exterior is not drawn
    uint8_t pad[3];
    int32_t carViewMode;
    HostDashboard* dashboard;    // null while the host has no dashboard object
    int32_t miniDash[2];         // the positions' integer form, used while there is no dashboard object
    int32_t fullDash[2];
    uint8_t* playerCar;          // the player car's object (damage blocks at kDrivingDamageOffset, kReplayDamageOffset)
    HostLists lists;
    HostFunctions functions;
};

// Patch sites live in a read-only page, so patching them really needs a protection change.
struct HostCode {
    float constantSite;          // set to 28800.0 by the pace-note manager
    uint8_t codeSite[2];         // set to 0x90 0x90 by the pace-note manager
    uint8_t pad[2];
    FrameDrawFn frameDrawCall;   // called with the host's frame object; redirected to the GUI's frame function
    void* exeCounterImport;      // import slots of the two clocks, executable and "HedgeHog3D.DLL"
    void* exeTickImport;
    void* dllCounterImport;
    void* dllTickImport;
};

}  // namespace rbr::abi
