#include "platform/ProcessExit.h"

#include <atomic>
#include <cstdlib>

#include <dlfcn.h>

namespace rbr::platform {
namespace {
std::atomic<bool> g_exiting{false};

// Exit handlers of the module run at process exit only, as it is pinned.
void markAtExit() { noteProcessExit(); }
}  // namespace

bool processExiting() { return g_exiting.load(std::memory_order_relaxed); }

void noteProcessExit() { g_exiting.store(true); }

bool armExitMark() { return std::atexit(&markAtExit) == 0; }

// A second reference with RTLD_NODELETE: the loader never unmaps the module, whatever dlclose the host makes.
bool pinOwnModule() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&pinOwnModule), &info) || !info.dli_fname) return false;
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}
}  // namespace rbr::platform
