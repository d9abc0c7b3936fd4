// A stand-in plug-in for the simulator's stack check on 32-bit Windows: some of its functions are
// defined with another argument list than the host declares, as a mistake in a real plug-in would be.
// On i686 each of them pops the wrong number of bytes off the host's stack.
//   slot 5 (declared with one argument) is defined with two: pops 4 bytes too many
//   slot 6 (declared with three) is defined with two: pops 4 bytes too few
//   slot 7 ACTION (declared right): 1 links a game-mode node whose destructor takes no flag, 2 one whose
//   invoke takes no argument, 3 one declared right; through the profile's host functions.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/host/HostAbi.h"
#include "core/host/HostProfile.h"

using namespace rbr::abi;

namespace {

// On purpose: a function put into a slot of another type.
template <class To, class From>
To misdeclared(From f) {
    return reinterpret_cast<To>(reinterpret_cast<void*>(f));
}

// ---- listener nodes ----
void* RBR_THISCALL destroyNode(HostListener* self, uint32_t) { return self; }
void RBR_THISCALL destroyNodeWithoutFlag(HostListener*) {}
void RBR_THISCALL invokeNode(HostListener*, void*) {}
void RBR_THISCALL invokeNodeWithoutArgument(HostListener*) {}

const HostListenerSlots kRightSlots = {&destroyNode, &invokeNode};
const HostListenerSlots kDestroyWithoutFlag = {misdeclared<decltype(HostListenerSlots::destroy)>(&destroyNodeWithoutFlag),
                                               &invokeNode};
const HostListenerSlots kInvokeWithoutArgument = {&destroyNode,
                                                  misdeclared<decltype(HostListenerSlots::invoke)>(&invokeNodeWithoutArgument)};
HostListener g_nodes[3] = {{&kDestroyWithoutFlag, nullptr, nullptr, nullptr, 0, nullptr},
                           {&kInvokeWithoutArgument, nullptr, nullptr, nullptr, 0, nullptr},
                           {&kRightSlots, nullptr, nullptr, nullptr, 0, nullptr}};

// The host's list and functions, where its standard profile says.
void linkNode(HostListener* node) {
    std::ifstream in("Plugins/Korvane/hosts/standard.ini");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto profile = rbr::parseHostProfile(text, "standard.ini", error);
    if (!profile) return;
    const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr));
    using Init = void(RBR_CDECL*)(HostListener*);
    using Add = void(RBR_CDECL*)(HostListenerList*, HostListener*);
    auto init = reinterpret_cast<Init>(profile->function(rbr::HostFunction::ListenerInit).path.resolveFrom(base));
    auto add = reinterpret_cast<Add>(profile->function(rbr::HostFunction::AddListener).path.resolveFrom(base));
    auto* list = static_cast<HostListenerList*>(profile->value(rbr::HostValue::GameModeList).resolveFrom(base));
    if (!init || !add || !list) return;
    const HostListenerSlots* slots = node->slots;
    init(node);
    node->slots = slots;
    add(list, node);
}

// ---- the plug-in object ----
void* RBR_THISCALL destroy(PluginObject* self, uint32_t) { return self; }
const char* RBR_THISCALL name(PluginObject*) { return "StackProbe"; }
void RBR_THISCALL none(PluginObject*) {}
void RBR_THISCALL none6(PluginObject*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void RBR_THISCALL slot5WithTwo(PluginObject*, uint32_t, uint32_t) {}
void RBR_THISCALL slot6WithTwo(PluginObject*, uint32_t, uint32_t) {}
void RBR_THISCALL slot7(PluginObject*, uint32_t action, uint32_t, uint32_t, uint32_t) {
    if (action >= 1 && action <= 3) linkNode(&g_nodes[action - 1]);
}
void RBR_THISCALL none3(PluginObject*, uint32_t, uint32_t, uint32_t) {}

const PluginSlots kSlots = {&destroy,
                            &name,
                            &none,
                            &none,
                            &none6,
                            misdeclared<decltype(PluginSlots::notify5)>(&slot5WithTwo),
                            misdeclared<decltype(PluginSlots::notify6)>(&slot6WithTwo),
                            &slot7,
                            &none3};
PluginObject g_plugin{&kSlots};

}  // namespace

RBR_EXPORT PluginObject* RBR_CreatePlugin(HostGame*) { return &g_plugin; }
