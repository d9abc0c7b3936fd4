/*
 * Connects script commands to two entries exported by the loaded plug-in: one runs an action of
 * its pace-note editor, the other returns its GUI window tree as text. Both entries are looked up
 * by name, in the module already loaded from kPluginPath, each time a command runs, and are called
 * through checkedCall. 'menu' prints the outcome named by the entry's integer code. 'gui' fails
 * only on a usage error and otherwise prints either the tree or a not-running line.
 */
#include "script/EditorMenu.h"

#include <cstdio>

#include "host/PluginLoader.h"
#include "host/StackCheck.h"
#include "host/SystemPort.h"

namespace sim {

namespace {

using MenuFn = int (*)(const char* action, const char* argument);
using GuiTreeFn = const char* (*)();
constexpr const char* kMenuExport = "KorvaneSimulatorMenu";
constexpr const char* kGuiTreeExport = "KorvaneSimulatorGui";

// An entry of the plug-in that is loaded now (never loads it).
void* pluginEntry(const char* name) {
    // Returns null when the plug-in is not loaded or lacks the export, so every caller tests the
    // pointer before calling through it.
    void* module = port::loadedModule(kPluginPath);
    return module ? port::moduleSymbol(module, name) : nullptr;
}
MenuFn menuEntry() { return reinterpret_cast<MenuFn>(pluginEntry(kMenuExport)); }

bool printGuiTree(const Words& args, std::string& error) {
    if (!args.empty()) throw UsageError{};
    auto entry = reinterpret_cast<GuiTreeFn>(pluginEntry(kGuiTreeExport));
    // A missing export and an empty or null text are treated alike: both print 'gui: not running'
    // and the command still succeeds.
    const char* text = entry ? checkedCall(kGuiTreeExport, entry) : nullptr;
    if (!text || !*text) {
        std::printf("gui: not running\n");
    } else {
        std::printf("gui begin\n%sgui end\n", text);
    }
    std::fflush(stdout);
    return true;
}

}  // namespace

void addEditorCommands(Script& script) {
    script.add("menu", "menu ACTION [ARG]",
               "an action of the plug-in's pace-note editor: save (into the track file), export-btb FILE,\n"
               "export-tsv FILE, import-btb FILE (FILE answers the file dialog), remove-all, jump METRES,\n"
               "mute on|off, mute-replay on|off; messages the plug-in shows are printed",
               [](const Words& args, std::string& error) {
                   // ACTION is required and ARG optional. A missing ARG is passed to the entry as
                   // an empty string, never as null.
                   if (args.empty() || args.size() > 2) throw UsageError{};
                   if (!pluginLoaded()) {
                       error = "no plug-in loaded (use 'load' first)";
                       return false;
                   }
                   MenuFn entry = menuEntry();
                   if (!entry) {
                       error = "the plug-in has no editor menu entry";
                       return false;
                   }
                   const int code =
                       checkedCall(kMenuExport, entry, args[0].c_str(), args.size() > 1 ? args[1].c_str() : "");
                   // Codes 0 to 3 index this table; any other code prints '?'. Only code 1 stops
                   // the script. 'failed', 'editor not available' and unknown codes are printed,
                   // but the command still returns true.
                   static const char* const outcomes[] = {"done", "unknown action or argument", "failed",
                                                          "editor not available"};
                   std::printf("menu %s: %s\n", args[0].c_str(), code >= 0 && code <= 3 ? outcomes[code] : "?");
                   std::fflush(stdout);
                   if (code == 1) {
                       error = "menu: unknown action or argument";
                       return false;
                   }
                   return true;
               });
    script.add("gui", "gui",
               "prints the plug-in's GUI window tree between 'gui begin' and 'gui end', one line per window:\n"
               "NAME-PATH TYPE visible|hidden enabled|disabled \"TEXT\" X,Y,W,H; 'gui: not running' without a GUI",
               printGuiTree);
}

}  // namespace sim
