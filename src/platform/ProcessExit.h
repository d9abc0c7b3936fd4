#pragma once
// The plug-in's module against the host's end. Pinned, a module the host unloads stays mapped, so the
// redirected calls, the clock slots and the window procedure that point into it stay valid (patches are
// never undone). At process exit the host's own objects may be gone before the plug-in's singletons are
// destroyed, so from the mark on nothing calls or reads the host.

#include <atomic>
#include <cstdlib>

namespace rbr::platform {

// Pins the module holding this code for the life of the process. False when the system refused or the
// code is linked into the program itself.
bool pinOwnModule();

namespace detail {
inline std::atomic<bool> exiting{false};
// Exit handlers of the module run at process exit only, as it is pinned.
inline void markAtExit() { exiting.store(true); }
}  // namespace detail

// True once the process has begun to exit.
inline bool processExiting() { return detail::exiting.load(std::memory_order_relaxed); }
// Sets the mark (Windows' detach by process exit, or an exit handler armed below).
inline void noteProcessExit() { detail::exiting.store(true); }

// Arms an exit handler that sets the mark. Called right after a long-lived function-static object is
// made, its handler runs before that object's destructor. True when armed.
inline bool armExitMark() { return std::atexit(&detail::markAtExit) == 0; }

}  // namespace rbr::platform
