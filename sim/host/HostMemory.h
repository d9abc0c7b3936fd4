#pragma once
// The host's memory as the plug-in reaches it: values placed where the chosen host profile
// (Plugins/Korvane/hosts/NAME.ini) says, inside a writable region and a read-only page of patch sites
// at fixed offsets from this executable's load address, some of them behind pointers to host objects.
#include <cstdint>
#include <string>

#include "core/host/HostAbi.h"
#include "host/HostObjects.h"

namespace sim {

struct HostLists {
    rbr::abi::HostListenerList& position;
    rbr::abi::HostListenerList& gameMode;
    rbr::abi::HostListenerList& camera;
    rbr::abi::HostListenerList& cameraSwitch;
    rbr::abi::HostListenerList& damage;
    rbr::abi::HostListenerList& replaySound;
};

// Every host value, bound to its place in host memory.
struct HostImage {
    int32_t& gameMode;
    rbr::abi::HostStage*& currentStage;
    CarRecord*& car;             // null when the host has no car object
    float& calloutLeadTime;      // seconds
    rbr::abi::HostReplay& replay;
    rbr::abi::HostFrame*& frames;  // recorded frames of the run
    int32_t& frameCount;
    float& stageClock;
    float (&splitTimes)[8];      // in the order of the stage's SPLIT notes
    uint32_t (&displayOptions)[11];
    float& wrongWayFloat;
    int32_t& wrongWayInt;
    int32_t& hasCoDriverBank;
    int32_t& currentCamera;
    int32_t& currentCarIndex;
    int32_t& replayStepCounter;
    void*& graphicsDevice;       // a HostGlDevice while the window is open (a Direct3D device on Windows)
    void*& mainWindow;
    rbr::abi::HostCameraRecord (&interiorCameras)[rbr::abi::kInteriorCameras];
    uint8_t& hideExterior;       // non-zero: the car's exterior is not drawn
    int32_t& carViewMode;
    DashboardRecord*& dashboard; // null while the host has no dashboard object
    int32_t (&miniDash)[2];      // the positions' integer form, used while there is no dashboard object
    int32_t (&fullDash)[2];
    uint8_t*& playerCar;         // the player car's object (damage blocks at 16 and 80256)
    HostLists lists;
};

// Patch sites, in the read-only page.
struct HostCode {
    float& constantSite;         // set to 28800.0 by the pace-note manager
    uint8_t (&codeSite)[2];      // set to 0x90 0x90 by the pace-note manager
    rbr::abi::FrameDrawFn& frameDrawCall;  // called with the host's frame object
    void*& exeCounterImport;     // import slots of the two clocks, executable and "HedgeHog3D.DLL"
    void*& exeTickImport;
    void*& dllCounterImport;
    void*& dllTickImport;
};

HostImage& image();
const HostCode& code();

// Load address of this executable (where file offset 0 is mapped).
uintptr_t executableBase();

// The layout the run plays: "standard" unless --host-profile names another; "unknown" plays a build no
// profile knows.
void setHostProfileName(const std::string& name);
const std::string& hostProfileName();
bool playsUnknownHost();

// Places every value where the profile says and fills the patch page. Returns false with a message on
// stderr when the profile is missing or places a value outside host memory.
bool placeHostMemory();

// Playing an unknown build: every page of host memory becomes inaccessible (the plug-in must not touch
// any), and back, so that the simulator can check it afterwards.
bool lockHostMemory(bool locked);
// The game's own objects are gone when the process exits and its plug-ins' singletons are destroyed:
// every page of host memory becomes inaccessible until they are, so a host access then ends the run.
bool retireHostMemory();
// After the plug-in's singletons are gone, for what runs after them (a sanitizer's leak check scans this
// program's memory, the host's among it).
void reopenRetiredHostMemory();

// What the plug-in's patches changed in the code page, for printing.
bool constantSitePatched();
bool codeSitePatched();

}  // namespace sim
