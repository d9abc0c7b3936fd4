#pragma once
// The host functions the plug-in calls: those the profiles name, the targets the patch sites hold at
// start, and the slots of the host objects it is handed. Each is known by its type (its argument list)
// and the convention the host declares for it, which on 32-bit Windows must be the type's own (checked
// at compile time). There the plug-in reaches each through a stub of this program that calls the
// function and compares what it popped off the stack with what the convention the run's profile names
// (else the declared one) and the argument list say; a difference is a fault, and the plug-in gets its
// stack back as that convention leaves it. Elsewhere the entry is the function itself.
#include <map>
#include <string>
#include <vector>

#include "host/StackCheck.h"

namespace sim {

struct HostEntry {
    const char* name;
    void* function;                      // the function itself
    rbr::CallingConvention convention;   // the host's declaration of it
    stack::Pops pops;                    // its arguments
    void* entry = nullptr;               // what the plug-in is given
};

// The entry of a host function as the host declares it.
template <auto F, rbr::CallingConvention C>
HostEntry declaredEntry(const char* name) {
    static_assert(!KORVANE_SIM_STACK_CHECK || stack::Signature<decltype(F)>::convention == C,
                  "the function's type has another calling convention than the host declares for it");
    return {name, reinterpret_cast<void*>(F), C, stack::Signature<decltype(F)>::pops};
}

// The functions the profiles name in [functions], in their order.
const std::vector<HostEntry>& profileFunctions();

// What the patch sites hold at start.
struct PatchTargets {
    void* frameDraw;
    void* counter;   // both performance-counter imports
    void* tick;      // both tick-count imports
};
const PatchTargets& patchTargets();

// The entry the plug-in is given for a host function (the same for every call with that function).
void* hostEntry(const HostEntry& declared);
template <auto F, rbr::CallingConvention C>
decltype(F) hostEntryOf(const char* name) {
    return reinterpret_cast<decltype(F)>(hostEntry(declaredEntry<F, C>(name)));
}

// The conventions the run's profile names, by function: the plug-in calls each so. A name this program
// has no function of is passed over (the plug-in refuses such a profile).
void expectConventions(const std::map<std::string, rbr::CallingConvention>& conventions);

}  // namespace sim
