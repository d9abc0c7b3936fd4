/*
 * Keeps the one plug-in module and object in process-wide pointers. loadPlugin opens the module
 * and asks its create export for the object; callSlot and pluginName reach that object;
 * unloadPlugin forgets both. Every call into the plug-in goes through checkedCall inside guarded,
 * so an escaping exception becomes a fault report instead of unwinding into the simulator.
 */
#include "host/PluginLoader.h"

#include "host/Faults.h"
#include "host/GamePrecision.h"
#include "host/MenuRecorder.h"
#include "host/PluginScope.h"
#include "host/StackCheck.h"
#include "host/SystemPort.h"

namespace sim {

using rbr::abi::PluginObject;

namespace {
// The game keeps the module and the object for the life of the process; so does the simulator.
void* g_module = nullptr;
PluginObject* g_plugin = nullptr;

template <class F>
void guarded(const char* what, F&& call) {
    try {
        call();
    } catch (...) {
        reportFault(std::string("an exception escaped from the plug-in's ") + what + " into the host");
    }
}
}  // namespace

bool loadPlugin(const std::string& path, std::string& error) {
    if (g_plugin) {
        error = "the plug-in is already loaded";
        return false;
    }
    // Its start-up at load runs as the game's thread is.
    const GamePrecision game;
    // A module left open after slot 0 destroyed the object is reused, so the create export runs
    // again without a second open.
    if (!g_module) {
        const PluginScope plugin(nullptr);  // its start-up code runs as it loads
        g_module = port::openModule(path, error);
        if (!g_module) return false;
    }
    auto create = reinterpret_cast<rbr::abi::CreatePluginFn>(port::moduleSymbol(g_module, rbr::abi::kCreatePluginExport));
    if (!create) {
        error = path + " has no export " + rbr::abi::kCreatePluginExport;
        return false;
    }
    guarded("RBR_CreatePlugin", [&] { g_plugin = checkedCall(rbr::abi::kCreatePluginExport, create, hostGame()); });
    // Null from the create export, an exception thrown before the assignment, or an object without
    // slots all end here, with nothing kept.
    if (!g_plugin || !g_plugin->slots) {
        g_plugin = nullptr;
        error = std::string(rbr::abi::kCreatePluginExport) + " returned no plug-in object";
        return false;
    }
    return true;
}

bool unloadPlugin(std::string& error) {
    if (!g_module) {
        error = "the plug-in is not loaded";
        return false;
    }
    void* module = g_module;
    // Both pointers are dropped before closing, so a failed close still leaves the simulator
    // without a plug-in.
    g_module = nullptr;
    g_plugin = nullptr;
    const PluginScope plugin(nullptr);  // its exit handlers would run if it went
    if (!port::closeModule(module)) {
        error = "the system refused to unload the plug-in";
        return false;
    }
    // True means the module is still mapped under kPluginPath after the close.
    return port::loadedModule(kPluginPath) != nullptr;
}

bool pluginLoaded() { return g_plugin != nullptr; }

std::string pluginName() {
    if (!g_plugin || !g_plugin->slots->name) return "";
    const char* name = nullptr;
    guarded("name slot", [&] { name = checkedCall("the plug-in's slot 1", g_plugin->slots->name, g_plugin); });
    return name ? name : "";
}

bool callSlot(int slot, const std::vector<uint32_t>& args) {
    if (!g_plugin || slot < 0 || slot > 8) return false;
    uint32_t a[6] = {};
    // Arguments past the sixth are ignored; unused ones stay zero.
    for (size_t i = 0; i < args.size() && i < 6; ++i) a[i] = args[i];
    PluginObject* p = g_plugin;
    const auto& s = *p->slots;
    const std::string what = "the plug-in's slot " + std::to_string(slot);
    const char* w = what.c_str();
    guarded("slot", [&] {
        switch (slot) {
            case 0:
                // Forgotten before destroy runs, so the host no longer holds the object even if
                // destroy throws. p and s still reach it for this call.
                g_plugin = nullptr;
                checkedCall(w, s.destroy, p, a[0]);
                break;
            case 1: checkedCall(w, s.name, p); break;
            case 2: checkedCall(w, s.drawFrontEndPage, p); break;
            case 3: checkedCall(w, s.notify3, p); break;
            case 4: checkedCall(w, s.notify4, p, a[0], a[1], a[2], a[3], a[4], a[5]); break;
            case 5: checkedCall(w, s.notify5, p, a[0]); break;
            case 6: checkedCall(w, s.notify6, p, a[0], a[1], a[2]); break;
            case 7: checkedCall(w, s.notify7, p, a[0], a[1], a[2], a[3]); break;
            case 8: checkedCall(w, s.notify8, p, a[0], a[1], a[2]); break;
        }
    });
    // True whenever the slot was called, including when it threw.
    return true;
}

}  // namespace sim
