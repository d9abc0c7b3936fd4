#pragma once
// The plug-in's module against the host's end. Pinned, a module the host unloads stays mapped, so the
// redirected calls, the clock slots and the window procedure that point into it stay valid (patches are
// never undone). At process exit the host's own objects may be gone before the plug-in's singletons are
// destroyed, so from the mark on nothing calls or reads the host.

namespace rbr::platform {

// Pins the module holding this code for the life of the process. False when the system refused or the
// code is linked into the program itself.
bool pinOwnModule();

// True once the process has begun to exit.
bool processExiting();
// Sets the mark (Windows' detach by process exit, or an exit handler armed below).
void noteProcessExit();

// Arms an exit handler that sets the mark. Called right after a long-lived function-static object is
// made, its handler runs before that object's destructor. True when armed.
bool armExitMark();

}  // namespace rbr::platform
