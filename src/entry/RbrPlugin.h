#pragma once
// The object the host keeps for the plug-in: its name and its front-end page. Every other host
// notification is ignored; the real work is wired through host listeners and code patches.
#include "core/host/HostAbi.h"
#include "entry/StatusPage.h"

namespace rbr {

struct RbrPlugin {
    abi::PluginObject object;     // first: the host sees this
    StatusPage* page = nullptr;   // lives until process exit, not with the plug-in object
};

// The start-up: stores the game interface, writes missing setting defaults, creates the managers (see
// createManagers), then the front-end page, and returns the object for the host. Never throws: a
// failed step leaves what could be built.
abi::PluginObject* createPlugin(abi::HostGame* game);

const abi::PluginSlots& pluginSlots();

}  // namespace rbr
