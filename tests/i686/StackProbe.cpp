// A stand-in plug-in for the simulator's stack check on 32-bit Windows: some of its functions are
// defined with another argument list than the host declares, as a mistake in a real plug-in would be.
// On i686 each of them pops the wrong number of bytes off the host's stack.
//   slot 5 (declared with one argument) is defined with two: pops 4 bytes too many
//   slot 6 (declared with three) is defined with two: pops 4 bytes too few
//   slot 7 ACTION (declared right): 1 links a game-mode node whose destructor takes no flag, 2 one whose
//   invoke takes no argument, 3 one declared right, through the profile's host functions; 4 puts a window
//   procedure defined with three arguments on the host's window.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <optional>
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

// The host as its standard profile describes it.
std::optional<rbr::HostProfile> standardProfile() {
    std::ifstream in("Plugins/Korvane/hosts/standard.ini");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return rbr::parseHostProfile(text, "standard.ini", error);
}

uintptr_t hostBase() { return reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)); }

void linkNode(HostListener* node) {
    const auto profile = standardProfile();
    if (!profile) return;
    const uintptr_t base = hostBase();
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

// ---- the host's window ----
WNDPROC g_previousProc = nullptr;

LRESULT CALLBACK windowProcWithThree(HWND window, UINT message, WPARAM wParam) {
    return CallWindowProcA(g_previousProc, window, message, wParam, 0);
}

void subclassWindow() {
    const auto profile = standardProfile();
    if (!profile) return;
    auto* window = static_cast<HWND*>(profile->value(rbr::HostValue::MainWindow).resolveFrom(hostBase()));
    if (!window || !*window) return;
    g_previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(*window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProcWithThree)));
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
    if (action == 4) subclassWindow();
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
