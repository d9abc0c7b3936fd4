// The plug-in's only export. The host calls it once with its game interface and keeps the result.
#include "entry/RbrPlugin.h"

RBR_EXPORT rbr::abi::PluginObject* RBR_CreatePlugin(rbr::abi::HostGame* game) {
    try {
        return rbr::createPlugin(game);
    } catch (...) {
        return nullptr;
    }
}
