#pragma once
// The host's image and code page in memory of this program's own, as far apart as the simulator keeps
// them, found by the plug-in's code through the platform layer's module stand-in (any module name gives
// their base) and its profile, written from the stand-in's layout and put in place as the host's.
// One at a time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "StandInLayout.h"
#include "core/host/HostBinding.h"
#include "platform/Module.h"

namespace testsupport {

class HostStandIn {
public:
    static constexpr uintptr_t kCodeOffset = 0x1f00000;
    // Both offsets count from base(); their difference is kSpan, 0x100000, the room the code page
    // has below the image.
    static constexpr uintptr_t kImageOffset = 0x2000000;

    // calloc zeroes the block, so every value, list head and function slot of the image stays zero
    // or null until a test or FakeHost sets it; placement new builds the two structs in that
    // storage.
    HostStandIn()
        : block_(static_cast<char*>(std::calloc(1, kSpan + sizeof(rbr::abi::HostImage)))),
          code(*new (block_) rbr::abi::HostCode{}),
          image(*new (block_ + kSpan) rbr::abi::HostImage{}) {
        active() = this;
        rbr::platform::setModuleStandIn([](const char* name) -> rbr::platform::ModuleHandle {
            return name && active() ? active()->base() : nullptr;
        });
        std::string error;
        auto profile = rbr::parseHostProfile(profileText(), "stand-in.ini", error);
        // A profile the parser rejects stops construction with the parser's message.
        if (!profile) throw std::logic_error(error);
        rbr::useHostProfile(std::move(profile));
    }
    ~HostStandIn() {
        // Undoes the constructor in reverse order, and only then frees the block that the
        // profile's addresses point into.
        rbr::useHostProfile(std::nullopt);
        rbr::platform::setModuleStandIn(nullptr);
        active() = nullptr;
        std::free(block_);
    }
    HostStandIn(const HostStandIn&) = delete;
    HostStandIn& operator=(const HostStandIn&) = delete;

    // Where the host's executable would be loaded.
    void* base() const { return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(block_) - kCodeOffset); }

    // The profile of the stand-in's layout; patch sites take any bytes.
    static std::string profileText() {
        using rbr::abi::HostCar;
        using rbr::abi::HostCode;
        using rbr::abi::HostDashboard;
        using rbr::abi::HostFunctions;
        using rbr::abi::HostImage;
        using rbr::abi::HostStage;
        std::ostringstream p;
        // std::hex stays set on the stream, so every number written below comes out in hex, as the
        // "0x" prefixes expect.
        p << std::hex << "[identity]\nname = unit-test stand-in\nformat = elf\nbuildId = 00\n[values]\n";
        // gameMode is HostImage's first member, so its line reads "gameMode = exe+0x2000000".
        auto plain = [&](const char* name, size_t offset) { p << name << " = exe+0x" << kImageOffset + offset << "\n"; };
        // The value lies in the object whose pointer is stored at that image offset, so it can be
        // read only while that pointer is set, e.g. stage values need image.currentStage.
        auto behind = [&](const char* name, size_t pointer, size_t field) {
            p << name << " = exe+0x" << kImageOffset + pointer << " -> +0x" << field << "\n";
        };
#define STAND_IN_VALUE(name, member) plain(name, offsetof(HostImage, member))
        STAND_IN_VALUE("gameMode", gameMode);
        STAND_IN_VALUE("currentStage", currentStage);
        STAND_IN_VALUE("calloutLeadTime", calloutLeadTime);
        STAND_IN_VALUE("wrongWayFloat", wrongWayFloat);
        STAND_IN_VALUE("wrongWayInt", wrongWayInt);
        STAND_IN_VALUE("displayOptions", displayOptions);
        STAND_IN_VALUE("playerCar", playerCar);
        STAND_IN_VALUE("currentCamera", currentCamera);
        STAND_IN_VALUE("currentCarIndex", currentCarIndex);
        STAND_IN_VALUE("interiorCameras", interiorCameras);
        STAND_IN_VALUE("hideExterior", hideExterior);
        STAND_IN_VALUE("carViewMode", carViewMode);
        // Keys do not always match member names: miniDashInt is the integer array in the image,
        // while miniDashFloat below is read through the dashboard pointer.
        STAND_IN_VALUE("miniDashInt", miniDash);
        STAND_IN_VALUE("fullDashInt", fullDash);
        STAND_IN_VALUE("replayStepCounter", replayStepCounter);
        STAND_IN_VALUE("replayPlayer", replay);
        STAND_IN_VALUE("replayState", replay.state);
        STAND_IN_VALUE("replayMotion", replay.motion);
        STAND_IN_VALUE("replayStageLoadWord", replay.stageLoadWord);
        STAND_IN_VALUE("recordedFrames", frames);
        STAND_IN_VALUE("recordedFrameCount", frameCount);
        STAND_IN_VALUE("stageClock", stageClock);
        STAND_IN_VALUE("splitTimes", splitTimes);
        STAND_IN_VALUE("graphicsDevice", graphicsDevice);
        STAND_IN_VALUE("mainWindow", mainWindow);
        STAND_IN_VALUE("coDriverBank", hasCoDriverBank);
        STAND_IN_VALUE("positionList", lists.position);
        STAND_IN_VALUE("gameModeList", lists.gameMode);
        STAND_IN_VALUE("cameraList", lists.camera);
        STAND_IN_VALUE("cameraSwitchList", lists.cameraSwitch);
        STAND_IN_VALUE("damageList", lists.damage);
        STAND_IN_VALUE("replaySoundList", lists.replaySound);
#undef STAND_IN_VALUE
        const size_t stage = offsetof(HostImage, currentStage), car = offsetof(HostImage, car),
                     dash = offsetof(HostImage, dashboard);
        behind("stagePaceNotes", stage, offsetof(HostStage, paceNotes));
        behind("calloutSuspended", stage, offsetof(HostStage, calloutSuspended));
        behind("stageLength", stage, offsetof(HostStage, length));
        behind("stageReferenceDistance", stage, offsetof(HostStage, referenceDistance));
        behind("stageNumber", stage, offsetof(HostStage, number));
        behind("trackVariant", stage, offsetof(HostStage, variant));
        behind("carRawPosition", car, offsetof(HostCar, rawPosition));
        behind("carMotion", car, offsetof(HostCar, motion));
        behind("carState", car, offsetof(HostCar, state));
        behind("canRepositionCar", car, offsetof(HostCar, canReposition));
        behind("miniDashFloat", dash, offsetof(HostDashboard, miniDash));
        behind("fullDashFloat", dash, offsetof(HostDashboard, fullDash));
        p << "[functions]\n";
        // Each slot holds a function pointer, so "-> +0" reads the pointer out of the slot and the
        // call goes, as cdecl, to whatever FakeHost or a test stored there.
        auto function = [&](const char* name, size_t slot) {
            p << name << " = exe+0x" << kImageOffset + offsetof(HostImage, functions) + slot << " -> +0 cdecl\n";
        };
#define STAND_IN_FUNCTION(name) function(#name, offsetof(HostFunctions, name))
        STAND_IN_FUNCTION(listenerInit);
        STAND_IN_FUNCTION(addListener);
        STAND_IN_FUNCTION(addListenerForMode);
        STAND_IN_FUNCTION(unlinkListener);
        STAND_IN_FUNCTION(alloc);
        STAND_IN_FUNCTION(free);
        STAND_IN_FUNCTION(stageLocation);
        STAND_IN_FUNCTION(carSpeed);
        STAND_IN_FUNCTION(playSample);
        STAND_IN_FUNCTION(pauseSounds);
        STAND_IN_FUNCTION(stopCoDriverSounds);
        STAND_IN_FUNCTION(placeCar);
        STAND_IN_FUNCTION(replayStep);
        STAND_IN_FUNCTION(replayRestart);
        STAND_IN_FUNCTION(replaySeekEnd);
        STAND_IN_FUNCTION(drawHud);
        STAND_IN_FUNCTION(textLookup);
        STAND_IN_FUNCTION(bankSample);
        STAND_IN_FUNCTION(releaseBank);
        STAND_IN_FUNCTION(detachReplaySound);
        STAND_IN_FUNCTION(damageContainerInit);
        STAND_IN_FUNCTION(damageContainerDestroy);
        STAND_IN_FUNCTION(tyreObjectInit);
        STAND_IN_FUNCTION(wheelObjectInit);
        STAND_IN_FUNCTION(buildCameraRecord);
#undef STAND_IN_FUNCTION
        p << "[patches]\n";
        auto site = [&](const char* name, size_t offset, size_t size) {
            p << name << " = exe+0x" << kCodeOffset + offset << " bytes";
            for (size_t i = 0; i < size; ++i) p << " ??";
            p << "\n";
        };
        site("constantSite", offsetof(HostCode, constantSite), sizeof(float));
        site("codeSite", offsetof(HostCode, codeSite), 2);
        site("frameDrawCall", offsetof(HostCode, frameDrawCall), sizeof(void*));
        site("exeCounterImport", offsetof(HostCode, exeCounterImport), sizeof(void*));
        site("exeTickImport", offsetof(HostCode, exeTickImport), sizeof(void*));
        site("dllCounterImport", offsetof(HostCode, dllCounterImport), sizeof(void*));
        site("dllTickImport", offsetof(HostCode, dllTickImport), sizeof(void*));
        return p.str();
    }

private:
    static constexpr uintptr_t kSpan = kImageOffset - kCodeOffset;
    // The code page must end before the image starts, or writes to the two would overlap.
    static_assert(sizeof(rbr::abi::HostCode) <= kSpan, "the code page lies below the image");

    static HostStandIn*& active() {
        static HostStandIn* current = nullptr;
        return current;
    }
    // Declared before code and image, so it is initialized first; those references bind to storage
    // inside it.
    char* block_;

public:
    rbr::abi::HostCode& code;
    rbr::abi::HostImage& image;
};

}  // namespace testsupport
