#pragma once
// Loads Plugins/Korvane.so the way the game loads its plug-in DLLs, keeps the plug-in object and
// calls its slots from the "menu".
#include <cstdint>
#include <string>
#include <vector>

#include "core/host/HostAbi.h"

namespace sim {

// Where the game keeps the plug-in, relative to the game folder.
#ifdef _WIN32
inline constexpr const char* kPluginPath = "Plugins\\Korvane.dll";
#else
inline constexpr const char* kPluginPath = "Plugins/Korvane.so";
#endif

// Loads the module (relative to the game folder) and calls RBR_CreatePlugin with the game
// interface. False with a message in `error`.
bool loadPlugin(const std::string& path, std::string& error);
bool pluginLoaded();

// Unloads the module as a host that unloads its plug-ins does, forgetting the module and the object
// (a script destroys the object first with slot 0). True when the module is still mapped afterwards.
bool unloadPlugin(std::string& error);

// The name slot's text.
std::string pluginName();

// Calls plug-in slot n (0..8) with up to six 32-bit arguments (missing ones are 0). Slot 0 destroys
// the plug-in object with the given flags; the host forgets it then. False for a slot outside 0..8
// or when no plug-in is loaded. An exception escaping the slot is a fault.
bool callSlot(int slot, const std::vector<uint32_t>& args);

}  // namespace sim
