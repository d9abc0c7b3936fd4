#include "core/host/Host.h"

#include "core/Settings.h"
#include "platform/Module.h"

namespace rbr {

namespace {

struct HostBinding {
    void* base = nullptr;                // the executable's load address once found
    unsigned standInChanges = 0;         // of the platform's module stand-in when base was found
    abi::HostGame* game = nullptr;
};

HostBinding& binding() {
    static HostBinding b;
    return b;
}

abi::HostFunctions* functions() {
    abi::HostImage* image = hostImage();
    return image ? &image->functions : nullptr;
}

}  // namespace

void* moduleBase() {
    HostBinding& b = binding();
    const unsigned changes = platform::moduleStandInChanges();
    if (b.base && b.standInChanges == changes) return b.base;
    b.standInChanges = changes;
    const std::string name = RbrExeNameSetting().read();
    b.base = platform::moduleHandle(name.c_str());
    // Without the module the private copy of the executable would stand in; until it exists the base
    // stays null and host operations are skipped.
    return b.base;
}

void* HostAddress::resolve() const {
    void* base = moduleBase();
    if (!base) return nullptr;
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

abi::HostImage* hostImage() {
    return HostAddress{abi::kHostImageOffset}.as<abi::HostImage>();
}

abi::HostCode* hostCode() {
    return HostAddress{abi::kHostCodeOffset}.as<abi::HostCode>();
}

abi::HostGame* hostGame() { return binding().game; }
void setHostGame(abi::HostGame* game) { binding().game = game; }

int32_t gameMode() {
    abi::HostImage* image = hostImage();
    return image ? image->gameMode : 0;
}

abi::HostStage* currentStage() {
    abi::HostImage* image = hostImage();
    return image ? image->currentStage : nullptr;
}

float calloutLeadTime() {
    abi::HostImage* image = hostImage();
    return image ? image->calloutLeadTime : 0.0f;
}

std::optional<float> carRawPosition() {
    abi::HostImage* image = hostImage();
    if (!image || !image->car) return std::nullopt;
    return image->car->rawPosition;
}

abi::HostReplay* replayPlayer() {
    abi::HostImage* image = hostImage();
    return image ? &image->replay : nullptr;
}

void* graphicsDevice() {
    abi::HostImage* image = hostImage();
    return image ? image->graphicsDevice : nullptr;
}

void* mainWindow() {
    abi::HostImage* image = hostImage();
    return image ? image->mainWindow : nullptr;
}

uint8_t* playerCar() {
    abi::HostImage* image = hostImage();
    return image ? image->playerCar : nullptr;
}

int32_t currentCamera() {
    abi::HostImage* image = hostImage();
    return image ? image->currentCamera : 0;
}

int32_t currentCarIndex() {
    abi::HostImage* image = hostImage();
    return image ? image->currentCarIndex : 0;
}

int32_t replayStepCounter() {
    abi::HostImage* image = hostImage();
    return image ? image->replayStepCounter : 0;
}

abi::HostCameraRecord* interiorCameraRecord(int camera) {
    abi::HostImage* image = hostImage();
    const int index = camera - abi::kFirstInteriorCamera;
    if (!image || index < 0 || index >= abi::kInteriorCameras) return nullptr;
    return &image->interiorCameras[index];
}

void setHideExterior(bool hide) {
    if (abi::HostImage* image = hostImage()) image->hideExterior = hide ? 1 : 0;
}

void setCarViewMode(int32_t mode) {
    if (abi::HostImage* image = hostImage()) image->carViewMode = mode;
}

bool hasDashboardObject() {
    abi::HostImage* image = hostImage();
    return image && image->dashboard;
}

DashPosition miniDashPosition() {
    abi::HostImage* image = hostImage();
    if (!image) return {};
    if (image->dashboard) return {image->dashboard->miniDash, nullptr};
    return {nullptr, image->miniDash};
}

DashPosition fullDashPosition() {
    abi::HostImage* image = hostImage();
    if (!image) return {};
    if (image->dashboard) return {image->dashboard->fullDash, nullptr};
    return {nullptr, image->fullDash};
}

bool calloutSuspended(const abi::HostStage* stage) { return stage && stage->calloutSuspended != 0; }

int32_t stageNumber() {
    abi::HostStage* stage = currentStage();
    return stage ? stage->number : 0;
}

std::string trackVariant() {
    abi::HostStage* stage = currentStage();
    if (!stage) return {};
    size_t n = 0;
    while (n < sizeof stage->variant && stage->variant[n]) ++n;
    return std::string(stage->variant, n);
}

float stageReferenceDistance() {
    abi::HostStage* stage = currentStage();
    return stage ? stage->referenceDistance : 0.0f;
}

bool hasCoDriverBank() {
    abi::HostImage* image = hostImage();
    return image && image->hasCoDriverBank != 0;
}

const abi::HostFrame* recordedFrames(int32_t& count) {
    count = 0;
    abi::HostImage* image = hostImage();
    if (!image || !image->frames || image->frameCount <= 0) return nullptr;
    count = image->frameCount;
    return image->frames;
}

float recordedLength() {
    int32_t count = 0;
    const abi::HostFrame* frames = recordedFrames(count);
    float length = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        if (frames[i].location > length) length = frames[i].location;
    return length;
}

float stageClock() {
    abi::HostImage* image = hostImage();
    return image ? image->stageClock : 0.0f;
}

void setStageClock(float seconds) {
    if (abi::HostImage* image = hostImage()) image->stageClock = seconds;
}

void setSplitTime(int index, float seconds) {
    abi::HostImage* image = hostImage();
    constexpr int kSplits = static_cast<int>(sizeof image->splitTimes / sizeof image->splitTimes[0]);
    if (image && index >= 0 && index < kSplits) image->splitTimes[index] = seconds;
}

void* hostAlloc(size_t size) {
    abi::HostFunctions* f = functions();
    return f && f->alloc ? f->alloc(static_cast<uint32_t>(size)) : nullptr;
}

void hostFree(void* block) {
    abi::HostFunctions* f = functions();
    if (block && f && f->free) f->free(block);
}

float stageLocation(abi::HostStage* stage, float raw) {
    abi::HostFunctions* f = functions();
    return f && f->stageLocation ? f->stageLocation(stage, raw) : 0.0f;
}

float carSpeed(abi::HostStage* stage) {
    abi::HostFunctions* f = functions();
    return f && f->carSpeed ? f->carSpeed(stage) : 0.0f;
}

void playSample(const void* bytes, uint32_t length) {
    abi::HostFunctions* f = functions();
    if (f && f->playSample) f->playSample(bytes, length, 0);
}

void pauseSounds(int32_t flag) {
    abi::HostFunctions* f = functions();
    if (f && f->pauseSounds) f->pauseSounds(flag);
}

void stopCoDriverSounds() {
    abi::HostFunctions* f = functions();
    if (f && f->stopCoDriverSounds) f->stopCoDriverSounds();
}

void placeCar(float framePosition) {
    abi::HostFunctions* f = functions();
    if (f && f->placeCar) f->placeCar(framePosition);
}

int32_t replayStep() {
    abi::HostFunctions* f = functions();
    return f && f->replayStep ? f->replayStep() : 1;
}

void replayRestart() {
    abi::HostFunctions* f = functions();
    if (f && f->replayRestart) f->replayRestart();
}

void replaySeekEnd() {
    abi::HostFunctions* f = functions();
    if (f && f->replaySeekEnd) f->replaySeekEnd();
}

void drawHud() {
    abi::HostFunctions* f = functions();
    if (f && f->drawHud) f->drawHud();
}

const wchar_t* textLookup(const char* key) {
    abi::HostFunctions* f = functions();
    return f && f->textLookup ? f->textLookup(key) : nullptr;
}

const void* bankSample(const char* name, int32_t index, uint32_t& length) {
    length = 0;
    abi::HostFunctions* f = functions();
    return f && f->bankSample ? f->bankSample(name, index, &length) : nullptr;
}

void releaseBank() {
    abi::HostFunctions* f = functions();
    if (f && f->releaseBank) f->releaseBank();
}

abi::HostListener* detachReplaySound() {
    abi::HostFunctions* f = functions();
    return f && f->detachReplaySound ? f->detachReplaySound() : nullptr;
}

void reattachReplaySound(abi::HostListener* node) {
    abi::HostFunctions* f = functions();
    abi::HostImage* image = hostImage();
    if (f && f->addListener && image && node) f->addListener(&image->lists.replaySound, node);
}

bool buildCameraRecord(float* record, const float* pos, const float* target, const float* up) {
    abi::HostFunctions* f = functions();
    if (!f || !f->buildCameraRecord) return false;
    f->buildCameraRecord(record, pos, target, up);
    return true;
}

bool damageContainerInit(abi::HostDamageContainer& container) {
    abi::HostFunctions* f = functions();
    if (!f || !f->damageContainerInit) return false;
    f->damageContainerInit(&container);
    return true;
}

void damageContainerDestroy(abi::HostDamageContainer& container) {
    abi::HostFunctions* f = functions();
    if (f && f->damageContainerDestroy) f->damageContainerDestroy(&container);
}

bool tyreObjectInit(abi::HostDamagedObject* object, int32_t partId, int32_t corner) {
    abi::HostFunctions* f = functions();
    if (!f || !f->tyreObjectInit) return false;
    f->tyreObjectInit(object, partId, corner);
    return true;
}

bool wheelObjectInit(abi::HostDamagedObject* object, int32_t partId, int32_t corner) {
    abi::HostFunctions* f = functions();
    if (!f || !f->wheelObjectInit) return false;
    f->wheelObjectInit(object, partId, corner);
    return true;
}

}  // namespace rbr
