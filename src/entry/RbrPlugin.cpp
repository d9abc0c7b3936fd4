#include "entry/RbrPlugin.h"

#include <memory>
#include <new>
#include <vector>

#include "core/Settings.h"
#include "core/host/Host.h"
#include "core/host/HostBinding.h"
#include "entry/Managers.h"
#include "platform/FloatEnvironment.h"

namespace rbr {

namespace {

RbrPlugin* pluginOf(abi::PluginObject* self) { return reinterpret_cast<RbrPlugin*>(self); }

// Pages live for the whole process and are destroyed at exit, whatever the host does with the
// plug-in object.
std::vector<std::unique_ptr<StatusPage>>& pages() {
    static std::vector<std::unique_ptr<StatusPage>> all;
    return all;
}

void* RBR_THISCALL slotDestroy(abi::PluginObject* self, uint32_t flags) {
    const platform::OwnFloatEnvironment floats;
    try {
        if (flags & 1u) delete pluginOf(self);
    } catch (...) {
    }
    return self;
}

const char* RBR_THISCALL slotName(abi::PluginObject*) { return "Korvane"; }

void RBR_THISCALL slotDrawFrontEndPage(abi::PluginObject* self) {
    const platform::OwnFloatEnvironment floats;
    try {
        if (RbrPlugin* plugin = pluginOf(self); plugin && plugin->page) plugin->page->draw();
    } catch (...) {
    }
}

// The slots that do nothing compute nothing either: no change of the floating-point control.
void RBR_THISCALL slotNotify3(abi::PluginObject*) {}
void RBR_THISCALL slotNotify4(abi::PluginObject*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void RBR_THISCALL slotNotify5(abi::PluginObject*, uint32_t) {}
void RBR_THISCALL slotNotify6(abi::PluginObject*, uint32_t, uint32_t, uint32_t) {}
void RBR_THISCALL slotNotify7(abi::PluginObject*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void RBR_THISCALL slotNotify8(abi::PluginObject*, uint32_t, uint32_t, uint32_t) {}

const abi::PluginSlots kSlots = {&slotDestroy, &slotName,    &slotDrawFrontEndPage,
                                 &slotNotify3, &slotNotify4, &slotNotify5,
                                 &slotNotify6, &slotNotify7, &slotNotify8};

}  // namespace

const abi::PluginSlots& pluginSlots() { return kSlots; }

abi::PluginObject* createPlugin(abi::HostGame* game) {
    RbrPlugin* plugin = nullptr;
    try {
        plugin = new RbrPlugin{abi::PluginObject{&kSlots}, nullptr};
        setHostGame(game);
    } catch (...) {
        delete plugin;
        return nullptr;
    }
    try {
        ensureDefaultSettings();
    } catch (...) {
        // Defaults that cannot be written are not reported; reads fall back to them anyway.
    }
    try {
        // An unknown game gets its page and nothing else: no listener, no patch, no GUI.
        if (hostSupport() == HostSupport::Unchecked) bindHost();
        if (hostSupport() == HostSupport::Known) createManagers(EnableGuiSetting().read());
    } catch (...) {
        // A manager that cannot start leaves the page: the host still lists the plug-in.
    }
    try {
        pages().push_back(std::make_unique<StatusPage>());
        plugin->page = pages().back().get();
    } catch (...) {
    }
    return &plugin->object;
}

}  // namespace rbr
