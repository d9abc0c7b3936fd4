/*
 * Runs the executable's start-up steps on a private copy by calling into it at offsets from its
 * base, taken from a StartupLayout. The exit tables are voided, static constructors run and the
 * single-instance mutex is closed. Then the game state and settings object are allocated with the
 * copy's own allocator, constructed and stored in the copy's slots.
 */
#include <cstdint>

#include "core/LogLine.h"
#include "core/exe/PrivateCopy.h"
#include "core/host/HostAbi.h"
#include "platform/Library.h"

namespace rbr::util::mem {
namespace {

using Ctor = void (*)();
using Initterm = void (*)(Ctor* begin, Ctor* end);
using Allocate = void* (*)(uint32_t size);
using ConstructGameState = void*(RBR_THISCALL*)(void* self);
using StartWithGameState = void (*)(void* gameState);
using Start = void (*)();
using ConstructSettingsObject = void*(RBR_THISCALL*)(void* self, int32_t setting);

void log(const char* text) {
    LogLine line;
    if (line.enabled) line << "rbr::util::mem::RbrExeModule::prepareExe() - " << text;
    line.commit();
}

template <typename T>
T at(uint8_t* base, uintptr_t offset) {
    return reinterpret_cast<T>(base + offset);
}

}  // namespace

void prepareExe(void* copy, const StartupLayout& l) {
    // The flag is set before any step runs, so a second call, even with another copy, does
    // nothing.
    static bool done = false;
    if (done) return;
    done = true;
    auto* base = static_cast<uint8_t*>(copy);
    // Exit tables set to all ones: the copy's run-time never runs its exit handlers in our process.
    log("setting onexitEnd...");
    *at<uintptr_t*>(base, l.onexitEnd) = ~uintptr_t(0);
    log("setting onexitBegin...");
    *at<uintptr_t*>(base, l.onexitBegin) = ~uintptr_t(0);
    log("calling initterm...");
    at<Initterm>(base, l.initterm)(at<Ctor*>(base, l.ctorsBegin), at<Ctor*>(base, l.ctorsEnd));
    // The start-up's single-instance mutex would keep the real game from starting beside us.
    log("closing mutex...");
    void*& mutex = *at<void**>(base, l.mutexHandle);
    platform::closeHandle(mutex);
    mutex = nullptr;
    auto allocate = at<Allocate>(base, l.allocate);
    // The game state must be built and stored in its slot before startWithGameState receives it.
    void* state = at<ConstructGameState>(base, l.gameStateConstruct)(allocate(kGameStateSize));
    *at<void**>(base, l.gameStateSlot) = state;
    at<StartWithGameState>(base, l.startWithGameState)(state);
    at<Start>(base, l.start)();
    // The setting is read from the copy at this point, after both start calls have run.
    const int32_t setting = *at<int32_t*>(base, l.settingsObjectSetting);
    *at<void**>(base, l.settingsObjectSlot) =
        at<ConstructSettingsObject>(base, l.settingsObjectConstruct)(allocate(kSettingsObjectSize), setting);
}

}  // namespace rbr::util::mem
