/*
 * Counts nested calls into plug-in code. Host memory is locked when the first call begins and
 * unlocked when the last one ends. A lock change that fails aborts the run.
 */
#include "host/PluginScope.h"

#include <cstdio>
#include <cstdlib>

#include "host/HostMemory.h"
#include "host/SystemPort.h"

namespace sim {

namespace {
int g_depth = 0;  // calls into the plug-in now running (the game thread's)

void lock(bool locked) {
    if (lockHostMemory(locked)) return;
    std::fprintf(stderr, "korvane-sim: cannot make host memory %s\n", locked ? "inaccessible" : "accessible again");
    std::abort();
}
}  // namespace

PluginScope::PluginScope(const void* target) {
    if (!playsUnknownHost() || (target && port::inExecutable(target))) return;
    counted_ = true;
    if (g_depth++ == 0) lock(true);
}

PluginScope::~PluginScope() {
    if (counted_ && --g_depth == 0) lock(false);
}

}  // namespace sim
