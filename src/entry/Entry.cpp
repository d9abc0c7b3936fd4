// The plug-in's only export. The host calls it once with its game interface and keeps the result.
#include "entry/RbrPlugin.h"
#include "platform/FloatEnvironment.h"
#include "platform/ProcessExit.h"
#include "platform/UnwindTables.h"

#ifdef _WIN32
#include <windows.h>

// Windows tells a detach by process exit (reserved not null) from a FreeLibrary; mingw's start-up calls
// this before the module's static destructors run.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved) rbr::platform::noteProcessExit();
    return TRUE;
}
#endif

// At load, before the plug-in's static objects are made: the start-up's registration of the exception
// tables (the highest priority) has run, nothing of the plug-in has thrown yet.
__attribute__((constructor(101))) static void keepExceptionsInside() { rbr::platform::keepOwnUnwindTables(); }

RBR_EXPORT rbr::abi::PluginObject* RBR_CreatePlugin(rbr::abi::HostGame* game) {
    const rbr::platform::OwnFloatEnvironment floats;
    // Hooks and patches stay in place for the life of the process, so the module must too: a host that
    // unloads its plug-ins would leave them pointing into freed code.
    rbr::platform::pinOwnModule();
    try {
        return rbr::createPlugin(game);
    } catch (...) {
        return nullptr;
    }
}
