#include "platform/Random.h"

#include <cstdint>

namespace rbr::platform {
namespace {
// One game thread uses it, as the Windows runtime's per-thread state would be.
uint32_t g_state = 1;
}  // namespace

// The Windows C runtime's linear congruential generator.
int runtimeRandom() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7fff);
}

void seedRuntimeRandom(unsigned seed) { g_state = seed; }

}  // namespace rbr::platform
