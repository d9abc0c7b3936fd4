#pragma once
// The plug-in's way into the host: the game interface object, host values and host functions at
// fixed offsets from the host executable's load address (the address is looked up once and kept; each
// host location is computed from it on every use), and thin operations over them. Every operation gives a neutral value while the host
// executable is not found, so callers never touch memory that is not there.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/host/HostImage.h"

namespace rbr {

// Load address of the host executable (the module named by "rbrExeName" in Stonefly.ini); null while
// the process has no such module. Kept once found (until the platform's module stand-in changes); a
// miss is retried on the next call.
void* moduleBase();

// A host location as an offset from moduleBase().
struct HostAddress {
    uintptr_t offset = 0;
    // base + offset, or null while the base is unknown.
    void* resolve() const;
    template <class T>
    T* as() const {
        return static_cast<T*>(resolve());
    }
};

abi::HostImage* hostImage();      // moduleBase() + kHostImageOffset, or null
abi::HostCode* hostCode();        // moduleBase() + kHostCodeOffset, or null

abi::HostGame* hostGame();        // the game interface handed to RBR_CreatePlugin
void setHostGame(abi::HostGame* game);

// ---- host values ----
int32_t gameMode();                            // 0 without a host
abi::HostStage* currentStage();                // null without a stage
float calloutLeadTime();
std::optional<float> carRawPosition();         // none without a car object
abi::HostReplay* replayPlayer();
void* graphicsDevice();
void* mainWindow();
uint8_t* playerCar();                          // null without a car object
int32_t currentCamera();                       // id of the camera in use, 0 without a host
int32_t currentCarIndex();                     // the player's car in the host's car list
int32_t replayStepCounter();
// The record of interior camera 3, 4 or 5; null for any other id or without a host.
abi::HostCameraRecord* interiorCameraRecord(int camera);
void setHideExterior(bool hide);
void setCarViewMode(int32_t mode);
// The dashboards' positions: float pairs while the dashboard object exists, integer pairs otherwise.
bool hasDashboardObject();
struct DashPosition {
    float* floats = nullptr;                   // the float form, or null
    int32_t* ints = nullptr;                   // the integer form, or null
};
DashPosition miniDashPosition();
DashPosition fullDashPosition();
bool calloutSuspended(const abi::HostStage* stage);
int32_t stageNumber();                         // 0 without a stage
std::string trackVariant();                    // empty without a stage
float stageReferenceDistance();
bool hasCoDriverBank();
// The recorded frames of the run (null and 0 without any) and the largest location among them.
const abi::HostFrame* recordedFrames(int32_t& count);
float recordedLength();
float stageClock();
void setStageClock(float seconds);
// Split times in the order of the stage's SPLIT notes; an index beyond the host's table is ignored.
void setSplitTime(int index, float seconds);

// ---- host functions ----
void* hostAlloc(size_t size);                  // the host's allocator: memory the host frees itself
void hostFree(void* block);
float stageLocation(abi::HostStage* stage, float raw);
float carSpeed(abi::HostStage* stage);
void playSample(const void* bytes, uint32_t length);
void pauseSounds(int32_t flag);
void stopCoDriverSounds();
void placeCar(float framePosition);
int32_t replayStep();                          // non-zero when no frame remains (also without a host)
void replayRestart();
void replaySeekEnd();
void drawHud();
const wchar_t* textLookup(const char* key);    // null when unknown
// Fills the first 12 floats of `record`; false without a host.
bool buildCameraRecord(float* record, const float* pos, const float* target, const float* up);
// The host's damage container and damaged-object constructors; false (nothing done) without a host.
bool damageContainerInit(abi::HostDamageContainer& container);
void damageContainerDestroy(abi::HostDamageContainer& container);
bool tyreObjectInit(abi::HostDamagedObject* object, int32_t partId, int32_t corner);
bool wheelObjectInit(abi::HostDamagedObject* object, int32_t partId, int32_t corner);
const void* bankSample(const char* name, int32_t index, uint32_t& length);
void releaseBank();
// The host's replay-sound node, unlinked while a paused replay is moved (null without one), and put
// back into the event hub's replay-sound list afterwards.
abi::HostListener* detachReplaySound();
void reattachReplaySound(abi::HostListener* node);

}  // namespace rbr
