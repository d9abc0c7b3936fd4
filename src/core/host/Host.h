#pragma once
// The plug-in's way into the host: the game interface object, and thin operations over the host values
// and functions. Each host location comes from the host's profile and is resolved on every use (the
// start of each path, its module's address plus the offset, is worked out once per profile). Every operation gives a neutral value while
// the host is not known or a pointer on the way is null, so callers never touch memory that is not there.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <memory>

#include "core/host/HostPlaces.h"
#include "core/host/HostProfile.h"
#include "core/host/HostRecords.h"

namespace rbr {

class CodePatch;

// Load address of the host executable (the module named by "rbrExeName" in Stonefly.ini, else the
// private copy of its file); null while there is neither. Kept once found (until the platform's
// module stand-in changes); a miss is retried on the next call.
void* moduleBase();
// The file of the private copy when one stands in for the executable, else empty.
const std::string& hostCopyPath();

template <class T>
T* hostValueAs(HostValue value) {
    return static_cast<T*>(hostValue(value));
}

// A patch of `size` bytes at a profile's patch site, which applies only over the bytes the profile
// expects there; null when the host is not known or the profile has no such site.
std::unique_ptr<CodePatch> hostPatch(HostPatchSite site, const void* newBytes, size_t size);
// Tells the player (message box, Korvane.log) that a patch site did not hold the expected bytes, so
// `feature` stays off.
void reportRefusedPatch(HostPatchSite site, const std::string& feature);
// What the site holds now as a pointer (the previous target of a redirected call); null without it.
void* hostPatchSiteTarget(HostPatchSite site);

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
abi::HostPaceNoteTable* stagePaceNotes();    // null without a stage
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
