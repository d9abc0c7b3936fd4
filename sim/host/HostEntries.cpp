/*
 * Registers the host functions the plug-in may call and gives back the address it should call each
 * one through. With KORVANE_SIM_STACK_CHECK, each function takes the next stub of a fixed pool, by
 * registration order, and its korvaneSimHostCalls slot holds the target and the bytes the expected
 * convention pops. When the popped count is checked, the handler finds the entry by index and
 * checks it. Without the check, the entry is the function itself. The named profile set is
 * registered once, before anything else, and the patch targets follow, so their indices are the
 * same in every run. Later lookups reuse an entry by function pointer or append a new one.
 */
#include "host/HostEntries.h"

#include <cstdio>
#include <cstdlib>

#include "audio/CoDriverBank.h"
#include "audio/SoundPlayer.h"
#include "host/Allocator.h"
#include "host/EventHub.h"
#include "host/HostFunctions.h"
#include "host/HostTexts.h"
#include "window/HostFrame.h"
#include "world/Cameras.h"
#include "world/Car.h"
#include "world/Damage.h"
#include "world/ReplayClock.h"
#include "world/Stage.h"

namespace sim {

namespace {

using C = rbr::CallingConvention;
#if KORVANE_SIM_STACK_CHECK
using stack::HostCall;
using stack::kHostStubBytes;
using stack::korvaneSimHostCalls;
using stack::korvaneSimHostStubs;
#endif

// inUse starts as the declared convention and changes only through expectConventions.
struct Registered {
    HostEntry entry;
    C inUse;  // the convention the plug-in calls it with
};

// A function's position here is its stub index and its korvaneSimHostCalls index.
std::vector<Registered>& registry() {
    static std::vector<Registered> all;
    return all;
}

#if KORVANE_SIM_STACK_CHECK
void expect(size_t index, C convention) {
    registry()[index].inUse = convention;
    // The slot's expected pops follow the convention now in use, taken from the entry's
    // per-convention table.
    korvaneSimHostCalls[index].pops = registry()[index].entry.pops[convention];
}

void* add(HostEntry e) {
    const size_t index = registry().size();
    // There is no stub left to hand out, so the process stops rather than return an unusable
    // address.
    if (index == KORVANE_SIM_HOST_STUBS) {
        std::fprintf(stderr, "korvane-sim: more host functions than stubs (%d)\n", KORVANE_SIM_HOST_STUBS);
        std::abort();
    }
    // The index stored here is how korvaneSimHostCallFault finds the registry entry again.
    korvaneSimHostCalls[index] = {e.function, e.pops.arguments, 0, uint32_t(index)};
    e.entry = const_cast<unsigned char*>(korvaneSimHostStubs + index * kHostStubBytes);
    registry().push_back({e, e.convention});
    expect(index, e.convention);
    return e.entry;
}
#else
void expect(size_t index, C convention) { registry()[index].inUse = convention; }

void* add(HostEntry e) {
    e.entry = e.function;
    registry().push_back({e, e.convention});
    return e.entry;
}
#endif

// The host's frame drawing and its clocks, in the order of PatchTargets.
std::vector<HostEntry> patchTargetFunctions() {
    // Order matters: patchTargets builds its fields from f[0], f[1] and f[2] in this order.
    return {declaredEntry<&frameDraw, C::Thiscall>("frameDraw"), declaredEntry<&realCounter, C::Stdcall>("realCounter"),
            declaredEntry<&realTickCount, C::Stdcall>("realTickCount")};
}

}  // namespace

#if KORVANE_SIM_STACK_CHECK
stack::HostCall stack::korvaneSimHostCalls[KORVANE_SIM_HOST_STUBS] = {};

extern "C" void stack::korvaneSimHostCallFault(const HostCall* call, uint32_t popped) {
    // Looks up the entry by the stub's index and passes its name, the convention now expected, and
    // the popped and expected counts to checkPops.
    const Registered& r = registry()[call->index];
    const std::string what = std::string("host function ") + r.entry.name;
    stack::checkPops(what.c_str(), r.inUse, popped, call->pops);
}
#endif

const std::vector<HostEntry>& profileFunctions() {
    // The lambda runs once, on the first call, so registration happens exactly once.
    static const std::vector<HostEntry> functions = [] {
        std::vector<HostEntry> list = {
            declaredEntry<&listenerInit, C::Cdecl>("listenerInit"),
            declaredEntry<&addListener, C::Cdecl>("addListener"),
            declaredEntry<&addListenerForMode, C::Cdecl>("addListenerForMode"),
            declaredEntry<&unlinkListener, C::Cdecl>("unlinkListener"),
            declaredEntry<&hostAlloc, C::Cdecl>("alloc"),
            declaredEntry<&hostFree, C::Cdecl>("free"),
            declaredEntry<&stageLocation, C::Cdecl>("stageLocation"),
            declaredEntry<&carSpeed, C::Cdecl>("carSpeed"),
            declaredEntry<&playSample, C::Cdecl>("playSample"),
            declaredEntry<&pauseSounds, C::Cdecl>("pauseSounds"),
            declaredEntry<&stopCoDriverSounds, C::Cdecl>("stopCoDriverSounds"),
            declaredEntry<&placeCar, C::Cdecl>("placeCar"),
            declaredEntry<&replayStep, C::Cdecl>("replayStep"),
            declaredEntry<&replayRestart, C::Cdecl>("replayRestart"),
            declaredEntry<&replaySeekEnd, C::Cdecl>("replaySeekEnd"),
            declaredEntry<&drawHud, C::Cdecl>("drawHud"),
            declaredEntry<&hostText, C::Cdecl>("textLookup"),
            declaredEntry<&bankSample, C::Cdecl>("bankSample"),
            declaredEntry<&releaseBank, C::Cdecl>("releaseBank"),
            declaredEntry<&detachReplaySound, C::Cdecl>("detachReplaySound"),
            declaredEntry<&damageContainerInit, C::Thiscall>("damageContainerInit"),
            declaredEntry<&damageContainerDestroy, C::Thiscall>("damageContainerDestroy"),
            declaredEntry<&tyreObjectInit, C::Thiscall>("tyreObjectInit"),
            declaredEntry<&wheelObjectInit, C::Thiscall>("wheelObjectInit"),
            declaredEntry<&buildCameraRecord, C::Cdecl>("buildCameraRecord"),
        };
        // Each entry's entry field is filled in, so the returned list carries the callable
        // addresses.
        for (HostEntry& e : list) e.entry = add(e);
        // The patch sites' targets next, so that their stubs lie at the same place in every run (the
        // profiles name them).
        for (const HostEntry& e : patchTargetFunctions()) add(e);
        return list;
    }();
    return functions;
}

void* hostEntry(const HostEntry& declared) {
    // Forces the named set to register first, so indices do not depend on which lookup happens
    // first.
    profileFunctions();
    for (const Registered& r : registry())
        if (r.entry.function == declared.function) return r.entry.entry;
    // A function not registered yet takes the next free index.
    return add(declared);
}

const PatchTargets& patchTargets() {
    static const PatchTargets targets = [] {
        const std::vector<HostEntry> f = patchTargetFunctions();
        return PatchTargets{hostEntry(f[0]), hostEntry(f[1]), hostEntry(f[2])};
    }();
    return targets;
}

void expectConventions(const std::map<std::string, C>& conventions) {
    // Only the first `named` registry entries, those of profileFunctions, are checked. Patch
    // targets and later additions keep their declared convention, as do names missing from the
    // map.
    const size_t named = profileFunctions().size();  // the first entries
    for (size_t i = 0; i < named; ++i) {
        auto found = conventions.find(registry()[i].entry.name);
        if (found != conventions.end()) expect(i, found->second);
    }
}

}  // namespace sim
