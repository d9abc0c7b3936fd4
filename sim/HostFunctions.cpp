/*
 * Host functions for the simulator: a frame-draw counter, readings of the monotonic clock, and a
 * binder that fills the host's function table.
 */
#include "HostFunctions.h"

#include <time.h>

#include "Allocator.h"
#include "EventHub.h"

namespace sim {

namespace {
int g_frameDraws = 0;
}

void frameDraw() { ++g_frameDraws; }
int frameDrawCount() { return g_frameDraws; }

int32_t realCounter(int64_t* out) {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Nanoseconds: 2 s and 5 ns read 2000000005.
    if (out) *out = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;  // 1 GHz counter
    return 1;
}

uint32_t realTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds cut to 32 bits, so the value wraps after about 49.7 days.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

void bindHostFunctions(rbr::abi::HostFunctions& f) {
    // Zeroing first leaves every entry not set below null.
    f = {};
    f.listenerInit = &listenerInit;
    f.addListener = &addListener;
    f.addListenerForMode = &addListenerForMode;
    f.unlinkListener = &unlinkListener;
    f.alloc = &hostAlloc;
    f.free = &hostFree;
    f.frameDraw = &frameDraw;
}

}  // namespace sim
