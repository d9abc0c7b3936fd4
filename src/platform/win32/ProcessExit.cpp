#include "platform/ProcessExit.h"

#include <atomic>
#include <cstdlib>

#include <windows.h>

namespace rbr::platform {
namespace {
std::atomic<bool> g_exiting{false};

// Exit handlers of the module run at process exit only, as it is pinned.
void markAtExit() { noteProcessExit(); }
}  // namespace

bool processExiting() { return g_exiting.load(std::memory_order_relaxed); }

void noteProcessExit() { g_exiting.store(true); }

bool armExitMark() { return std::atexit(&markAtExit) == 0; }

bool pinOwnModule() {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
    return GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&pinOwnModule), &module) &&
           module != GetModuleHandleW(nullptr);
}
}  // namespace rbr::platform
