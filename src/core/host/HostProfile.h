#pragma once
// One supported host build: its identity and where each host value, function and patch site lives.
// Profiles are data files in the game's "Plugins\Korvane\hosts" folder; a file with one bad line is
// refused whole.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/host/HostIdentity.h"
#include "core/host/HostPath.h"

namespace rbr {

// Host values, each a path to the value itself.
enum class HostValue : int {
    GameMode, CurrentStage, StagePaceNotes, CalloutSuspended, StageLength, StageReferenceDistance,
    StageNumber, TrackVariant, CalloutLeadTime, CarRawPosition, CarMotion, CarState, CanRepositionCar,
    WrongWayFloat, WrongWayInt, DisplayOptions, PlayerCar, CurrentCamera, CurrentCarIndex,
    InteriorCameras, HideExterior, CarViewMode, MiniDashFloat, FullDashFloat, MiniDashInt, FullDashInt,
    ReplayStepCounter, ReplayPlayer, ReplayState, ReplayMotion, ReplayStageLoadWord, RecordedFrames, RecordedFrameCount, StageClock, SplitTimes,
    GraphicsDevice, MainWindow, CoDriverBank,
    PositionList, GameModeList, CameraList, CameraSwitchList, DamageList, ReplaySoundList,
    Count
};

enum class HostFunction : int {
    ListenerInit, AddListener, AddListenerForMode, UnlinkListener, Alloc, Free, StageLocation, CarSpeed,
    PlaySample, PauseSounds, StopCoDriverSounds, PlaceCar, ReplayStep, ReplayRestart, ReplaySeekEnd,
    DrawHud, TextLookup, BankSample, ReleaseBank, DetachReplaySound, DamageContainerInit,
    DamageContainerDestroy, TyreObjectInit, WheelObjectInit, BuildCameraRecord,
    Count
};

enum class HostPatchSite : int {
    FrameDrawCall, ExeCounterImport, ExeTickImport, DllCounterImport, DllTickImport, ConstantSite, CodeSite,
    Count
};

// Where the executable's start-up keeps what its private copy needs (the copy's preparation).
enum class HostStartup : int {
    OnexitBegin, OnexitEnd, Initterm, CtorsBegin, CtorsEnd, MutexHandle, Allocate, GameStateConstruct,
    GameStateSlot, StartWithGameState, Start, SettingsObjectConstruct, SettingsObjectSetting,
    SettingsObjectSlot,
    Count
};

enum class CallingConvention : uint8_t { Cdecl, Stdcall, Thiscall, Fastcall };

struct HostFunctionEntry {
    HostPath path;               // the function's entry point
    CallingConvention convention = CallingConvention::Cdecl;
    HostPath object;             // thiscall on a host object: where the object lies (else the first argument)
};

// What a patch site must hold before it is patched: bytes ("??" any byte), or a pointer to a path.
struct HostPatchEntry {
    HostPath path;
    std::vector<int16_t> bytes;  // -1 = any byte
    HostPath pointsTo;           // given: the site holds this location's address
};

struct HostProfile {
    std::string file;            // where it was read from
    std::string name;            // the human name
    HostIdentity identity;
    std::vector<std::string> modules{"exe"};
    HostPath values[int(HostValue::Count)];
    HostFunctionEntry functions[int(HostFunction::Count)];
    HostPatchEntry patches[int(HostPatchSite::Count)];
    uintptr_t startup[int(HostStartup::Count)] = {};
    bool hasStartup = false;

    const HostPath& value(HostValue v) const { return values[int(v)]; }
    const HostFunctionEntry& function(HostFunction f) const { return functions[int(f)]; }
    const HostPatchEntry& patch(HostPatchSite s) const { return patches[int(s)]; }
};

const char* hostValueName(HostValue v);
const char* hostFunctionName(HostFunction f);
const char* hostPatchSiteName(HostPatchSite s);
const char* hostStartupName(HostStartup s);

// The plug-in's own address size, which every offset and pointer step of a profile must fit.
inline constexpr unsigned kHostAddressBits = unsigned(sizeof(void*) * 8);

// Whether an offset from a load address fits `addressBits`; whether a pointer step of that size and
// sign (a signed offset) does.
bool fitsHostAddress(uint64_t offset, unsigned addressBits);
bool fitsHostStep(uint64_t size, bool negative, unsigned addressBits);

// The profile in `text`, or none with `error` = "FILE: line N: what is wrong". Profiles are read for
// the plug-in's address size; tests give another to see what a build of that size refuses.
std::optional<HostProfile> parseHostProfile(const std::string& text, const std::string& file, std::string& error,
                                            unsigned addressBits = kHostAddressBits);

// Every "*.ini" of `folder`, in name order: the profiles read, and one error line per refused file.
struct HostProfileSet {
    std::vector<HostProfile> profiles;
    std::vector<std::string> errors;
};
HostProfileSet readHostProfiles(const std::string& folder);

}  // namespace rbr
