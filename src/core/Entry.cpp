#include "core/host/HostAbi.h"
// Placeholder until the plug-in object lands.
RBR_EXPORT rbr::abi::PluginObject* RBR_CreatePlugin(rbr::abi::HostGame*) { return nullptr; }
