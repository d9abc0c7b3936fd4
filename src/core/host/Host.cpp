#include "core/host/Host.h"

#include <cstring>

#include "core/CodePatch.h"
#include "core/LogLine.h"
#include "core/MessageReporter.h"
#include "core/Settings.h"
#include "core/exe/PrivateCopy.h"
#include "core/host/HostBinding.h"
#include "core/host/HostCall.h"
#include "platform/Module.h"

namespace rbr {

namespace {

struct HostGameSlot {
    void* base = nullptr;                // the executable's load address (or its private copy) once found
    std::string copyPath;                // the file of the private copy, when one stands in
    unsigned standInChanges = 0;         // of the platform's module stand-in when base was found
    abi::HostGame* game = nullptr;
};

// A plain global: every host access reads the base, so no first-use guard in the way.
HostGameSlot g_slot;
HostGameSlot& slot() { return g_slot; }

void* resolve(const HostPath& path) {
    if (!path.given()) return nullptr;
    // Module 0 is the executable, whose base comes from moduleBase() and may load a private copy;
    // other modules come from hostModuleBase.
    const uintptr_t base = path.module == 0 ? reinterpret_cast<uintptr_t>(moduleBase()) : hostModuleBase(path.module);
    return path.resolveFrom(base);
}

template <class T>
T read(HostValue v, T none) {
    const T* at = hostValueAs<T>(v);
    return at ? *at : none;
}

template <class T>
void write(HostValue v, T value) {
    if (T* at = hostValueAs<T>(v)) *at = value;
}

}  // namespace

void* moduleBase() {
    HostGameSlot& s = slot();
    const unsigned changes = platform::moduleStandInChanges();
    // The cache holds only a found base under the current change count; a failed search leaves
    // base null and is retried on the next call.
    if (s.base && s.standInChanges == changes) return s.base;
    s.standInChanges = changes;
    const std::string name = RbrExeNameSetting().read();
    s.base = platform::moduleHandle(name.c_str());
    if (!s.base) {
        // A process without the executable: a private copy of its file stands in. Its start-up runs
        // only once the profile of its build is known (bindHost).
        const std::string path = util::mem::findExecutable(name);
        if (!path.empty() && (s.base = util::mem::loadPrivateCopy(path))) s.copyPath = path;
    }
    return s.base;
}

const std::string& hostCopyPath() {
    // A static empty string keeps the returned reference valid when no base is known.
    static const std::string none;
    return slot().base ? slot().copyPath : none;
}

namespace detail {

void placeHost(const HostProfile& profile) {
    HostPlaces& places = hostPlaces;
    places.profile = &profile;
    // The change count and profile are stored with the addresses they produced.
    places.standInChanges = platform::moduleStandInChanges();
    places.moduleMissing = false;
    // Places are plain base + offset, unlike resolve(), which goes through resolveFrom. An absent
    // path gives 0, and a given path whose module has no base gives 0 and sets moduleMissing.
    auto start = [&](const HostPath& path) -> uintptr_t {
        if (!path.given()) return 0;
        const uintptr_t base = path.module == 0 ? reinterpret_cast<uintptr_t>(moduleBase()) : hostModuleBase(path.module);
        if (!base) places.moduleMissing = true;
        return base ? base + path.offset : 0;
    };
    // Every value, function and function-object slot is rewritten, so no entry keeps an address
    // from an earlier profile.
    for (int i = 0; i < int(HostValue::Count); ++i) places.values[i] = start(profile.values[i]);
    for (int i = 0; i < int(HostFunction::Count); ++i) {
        places.functions[i] = start(profile.functions[i].path);
        places.objects[i] = start(profile.functions[i].object);
    }
}

}  // namespace detail

std::unique_ptr<CodePatch> hostPatch(HostPatchSite site, const void* newBytes, size_t size) {
    const HostProfile* p = hostProfile();
    if (!p) return nullptr;
    const HostPatchEntry& e = p->patch(site);
    void* at = resolve(e.path);
    if (!at) return nullptr;
    // Without pointsTo, the profile's byte pattern is expected at the site. With it, the expected
    // bytes are the resolved target address in native byte order; e.g. 0x00401000 on a 32-bit
    // build expects 00 10 40 00.
    std::vector<int16_t> expected = e.bytes;
    if (e.pointsTo.given()) {
        const auto target = reinterpret_cast<uintptr_t>(resolve(e.pointsTo));
        uint8_t bytes[sizeof target];
        std::memcpy(bytes, &target, sizeof target);
        expected.assign(bytes, bytes + sizeof bytes);
    }
    return std::make_unique<CodePatch>(size, at, newBytes, std::move(expected));
}

void* hostPatchSiteTarget(HostPatchSite site) {
    const HostProfile* p = hostProfile();
    // The site holds an address; memcpy reads it whatever its alignment. Null comes back without a
    // profile or a placed site.
    void* at = p ? resolve(p->patch(site).path) : nullptr;
    void* target = nullptr;
    if (at) std::memcpy(&target, at, sizeof target);
    return target;
}

void reportRefusedPatch(HostPatchSite site, const std::string& feature) {
    const std::string text = std::string("The game's code at \"") + hostPatchSiteName(site) +
                             "\" is not what its host profile expects, so " + feature + " stays off.";
    // Logged whatever the log setting, then shown through the message reporter.
    LogLine line;
    line.enabled = true;
    line << "rbr::reportRefusedPatch() - " << text;
    line.commit();
    messageReporter().show("Korvane", text);
}

abi::HostGame* hostGame() { return slot().game; }
void setHostGame(abi::HostGame* game) { slot().game = game; }

// The replaced clocks read it from any host thread while the game thread writes it: one aligned load, never
// a value the compiler may read twice or in parts.
int32_t gameMode() {
    const int32_t* at = hostValueAs<int32_t>(HostValue::GameMode);
    // __atomic_load_n is the GCC and Clang builtin; without a placed value the mode reads 0.
    return at ? __atomic_load_n(at, __ATOMIC_RELAXED) : 0;
}
abi::HostStage* currentStage() { return read<abi::HostStage*>(HostValue::CurrentStage, nullptr); }
abi::HostPaceNoteTable* stagePaceNotes() { return hostValueAs<abi::HostPaceNoteTable>(HostValue::StagePaceNotes); }
float calloutLeadTime() { return read<float>(HostValue::CalloutLeadTime, 0.0f); }

std::optional<float> carRawPosition() {
    const float* at = hostValueAs<float>(HostValue::CarRawPosition);
    // An unplaced position is nothing rather than 0, so callers can tell it from a car at 0.
    if (!at) return std::nullopt;
    return *at;
}

abi::HostReplay* replayPlayer() { return hostValueAs<abi::HostReplay>(HostValue::ReplayPlayer); }
void* graphicsDevice() { return read<void*>(HostValue::GraphicsDevice, nullptr); }
void* mainWindow() { return read<void*>(HostValue::MainWindow, nullptr); }
uint8_t* playerCar() { return read<uint8_t*>(HostValue::PlayerCar, nullptr); }
int32_t currentCamera() { return read<int32_t>(HostValue::CurrentCamera, 0); }
int32_t currentCarIndex() { return read<int32_t>(HostValue::CurrentCarIndex, 0); }
int32_t replayStepCounter() { return read<int32_t>(HostValue::ReplayStepCounter, 0); }

abi::HostCameraRecord* interiorCameraRecord(int camera) {
    // Only interior cameras have records; e.g. kFirstInteriorCamera + 2 maps to records[2], and a
    // camera outside the range gives null.
    const int index = camera - abi::kFirstInteriorCamera;
    if (index < 0 || index >= abi::kInteriorCameras) return nullptr;
    auto* records = hostValueAs<abi::HostCameraRecord>(HostValue::InteriorCameras);
    return records ? records + index : nullptr;
}

void setHideExterior(bool hide) { write<uint8_t>(HostValue::HideExterior, hide ? 1 : 0); }
void setCarViewMode(int32_t mode) { write<int32_t>(HostValue::CarViewMode, mode); }

bool hasDashboardObject() { return hostValue(HostValue::MiniDashFloat) != nullptr; }

DashPosition miniDashPosition() {
    // A float place takes precedence; otherwise the int place is returned, itself null when not
    // placed, so at most one pointer is set.
    if (auto* f = hostValueAs<float>(HostValue::MiniDashFloat)) return {f, nullptr};
    return {nullptr, hostValueAs<int32_t>(HostValue::MiniDashInt)};
}

DashPosition fullDashPosition() {
    if (auto* f = hostValueAs<float>(HostValue::FullDashFloat)) return {f, nullptr};
    return {nullptr, hostValueAs<int32_t>(HostValue::FullDashInt)};
}

// The stage's values are read through the current stage, which is the one callers hold.
bool calloutSuspended(const abi::HostStage* stage) {
    return stage && read<int32_t>(HostValue::CalloutSuspended, 0) != 0;
}

int32_t stageNumber() { return read<int32_t>(HostValue::StageNumber, 0); }

std::string trackVariant() {
    const char* text = hostValueAs<char>(HostValue::TrackVariant);
    if (!text) return {};
    // The host's field is read up to 16 chars or its first zero, so an unterminated field still
    // yields at most 16 chars.
    constexpr size_t kVariantChars = 16;
    size_t n = 0;
    while (n < kVariantChars && text[n]) ++n;
    return std::string(text, n);
}

float stageReferenceDistance() { return read<float>(HostValue::StageReferenceDistance, 0.0f); }
bool hasCoDriverBank() { return read<int32_t>(HostValue::CoDriverBank, 0) != 0; }

const abi::HostFrame* recordedFrames(int32_t& count) {
    // count is reset first, so a missing table or a count of zero or below leaves it 0 with a null
    // result.
    count = 0;
    const abi::HostFrame* frames = read<const abi::HostFrame*>(HostValue::RecordedFrames, nullptr);
    const int32_t n = read<int32_t>(HostValue::RecordedFrameCount, 0);
    if (!frames || n <= 0) return nullptr;
    count = n;
    return frames;
}

float recordedLength() {
    int32_t count = 0;
    const abi::HostFrame* frames = recordedFrames(count);
    float length = 0.0f;
    // The length is the largest location among the frames, not the last frame's, and 0 without
    // frames.
    for (int32_t i = 0; i < count; ++i)
        if (frames[i].location > length) length = frames[i].location;
    return length;
}

float stageClock() { return read<float>(HostValue::StageClock, 0.0f); }
void setStageClock(float seconds) { write<float>(HostValue::StageClock, seconds); }

void setSplitTime(int index, float seconds) {
    constexpr int kSplits = 8;  // the host's table of split times
    auto* splits = hostValueAs<float>(HostValue::SplitTimes);
    // An index outside 0..7 and an unplaced table are both ignored.
    if (splits && index >= 0 && index < kSplits) splits[index] = seconds;
}

void* hostAlloc(size_t size) {
    // The size is passed to the host as 32 bits.
    return callHost<void*>(HostFunction::Alloc, nullptr, static_cast<uint32_t>(size));
}

void hostFree(void* block) {
    // Null is never handed to the host.
    if (block) callHostVoid(HostFunction::Free, block);
}

float stageLocation(abi::HostStage* stage, float raw) {
    return callHost<float>(HostFunction::StageLocation, 0.0f, stage, raw);
}

float carSpeed(abi::HostStage* stage) { return callHost<float>(HostFunction::CarSpeed, 0.0f, stage); }

void playSample(const void* bytes, uint32_t length) {
    callHostVoid(HostFunction::PlaySample, bytes, length, int32_t{0});
}

void pauseSounds(int32_t flag) { callHostVoid(HostFunction::PauseSounds, flag); }
void stopCoDriverSounds() { callHostVoid(HostFunction::StopCoDriverSounds); }
void placeCar(float framePosition) { callHostVoid(HostFunction::PlaceCar, framePosition); }
int32_t replayStep() { return callHost<int32_t>(HostFunction::ReplayStep, 1); }
void replayRestart() { callHostVoid(HostFunction::ReplayRestart); }
void replaySeekEnd() { callHostVoid(HostFunction::ReplaySeekEnd); }
void drawHud() { callHostVoid(HostFunction::DrawHud); }

const wchar_t* textLookup(const char* key) {
    return callHost<const wchar_t*>(HostFunction::TextLookup, nullptr, key);
}

const void* bankSample(const char* name, int32_t index, uint32_t& length) {
    // length is zeroed first, so it reads 0 whenever the host does not set it.
    length = 0;
    return callHost<const void*>(HostFunction::BankSample, nullptr, name, index, &length);
}

void releaseBank() { callHostVoid(HostFunction::ReleaseBank); }

abi::HostListener* detachReplaySound() {
    return callHost<abi::HostListener*>(HostFunction::DetachReplaySound, nullptr);
}

void reattachReplaySound(abi::HostListener* node) {
    // The node goes back only when both it and the host's list are available.
    auto* list = hostValueAs<abi::HostListenerList>(HostValue::ReplaySoundList);
    if (list && node) callHostVoid(HostFunction::AddListener, list, node);
}

bool buildCameraRecord(float* record, const float* pos, const float* target, const float* up) {
    return callHostVoid(HostFunction::BuildCameraRecord, record, pos, target, up);
}

bool damageContainerInit(abi::HostDamageContainer& container) {
    return callHostVoid(HostFunction::DamageContainerInit, &container);
}

void damageContainerDestroy(abi::HostDamageContainer& container) {
    callHostVoid(HostFunction::DamageContainerDestroy, &container);
}

bool tyreObjectInit(abi::HostDamagedObject* object, int32_t partId, int32_t corner) {
    return callHostVoid(HostFunction::TyreObjectInit, object, partId, corner);
}

bool wheelObjectInit(abi::HostDamagedObject* object, int32_t partId, int32_t corner) {
    return callHostVoid(HostFunction::WheelObjectInit, object, partId, corner);
}

}  // namespace rbr
