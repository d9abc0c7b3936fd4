// The plug-in's only export. The host calls it once with its game interface and keeps the result.
#include "entry/RbrPlugin.h"
#include "platform/FloatEnvironment.h"
#include "platform/UnwindTables.h"

// At load, before the plug-in's static objects are made: the start-up's registration of the exception
// tables (the highest priority) has run, nothing of the plug-in has thrown yet.
__attribute__((constructor(101))) static void keepExceptionsInside() { rbr::platform::keepOwnUnwindTables(); }

RBR_EXPORT rbr::abi::PluginObject* RBR_CreatePlugin(rbr::abi::HostGame* game) {
    const rbr::platform::OwnFloatEnvironment floats;
    try {
        return rbr::createPlugin(game);
    } catch (...) {
        return nullptr;
    }
}
