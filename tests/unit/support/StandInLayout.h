#pragma once
// The fake host's own layout for the unit tests: one image of values with a table of function pointers
// and a page of patch sites, as far apart as the simulator keeps them; the stage, replay, car and
// dashboard objects are the simulator's own. The plug-in knows none of it: it reads them through the
// host profile that HostStandIn writes from these structs.
#include <cstdint>

#include "../../../sim/host/HostObjects.h"
#include "core/host/HostRecords.h"

namespace rbr::abi {

using HostCar = sim::CarRecord;
using HostDashboard = sim::DashboardRecord;

// The stand-in's functions, a table of pointers its profile reaches through ("-> +0").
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
