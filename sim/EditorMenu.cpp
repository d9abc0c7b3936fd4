/*
 * Registers the script's menu command, which calls an editor entry exported by the plug-in that is
 * already loaded and prints the outcome code it returns. The command checks the argument count,
 * then that a plug-in is loaded, then that it exports the entry, so a script must run load before
 * menu.
 */
#include "EditorMenu.h"

#include <cstdio>

#include "PluginLoader.h"
#include "SystemPort.h"

namespace sim {

namespace {

using MenuFn = int (*)(const char* action, const char* argument);
constexpr const char* kMenuExport = "KorvaneSimulatorMenu";

// The entry of the plug-in that is loaded now (never loads it).
MenuFn menuEntry() {
    // A null module gives a null entry, so the command reports the missing entry instead of
    // calling through a null pointer.
    void* module = port::loadedModule(kPluginPath);
    return module ? reinterpret_cast<MenuFn>(port::moduleSymbol(module, kMenuExport)) : nullptr;
}

}  // namespace

void addEditorCommands(Script& script) {
    script.add("menu", "menu ACTION [ARG]",
               "an action of the plug-in's pace-note editor: save (into the track file), export-btb FILE,\n"
               "export-tsv FILE, import-btb FILE (FILE answers the file dialog), remove-all, jump METRES,\n"
               "mute on|off, mute-replay on|off; messages the plug-in shows are printed",
               [](const Words& args, std::string& error) {
                   if (args.empty() || args.size() > 2) {
                       error = "usage: menu ACTION [ARG]";
                       return false;
                   }
                   if (!pluginLoaded()) {
                       error = "no plug-in loaded (use 'load' first)";
                       return false;
                   }
                   MenuFn entry = menuEntry();
                   if (!entry) {
                       error = "the plug-in has no editor menu entry";
                       return false;
                   }
                   // A missing argument is passed as an empty string, never as null.
                   const int code = entry(args[0].c_str(), args.size() > 1 ? args[1].c_str() : "");
                   static const char* const outcomes[] = {"done", "unknown action or argument", "failed",
                                                          "editor not available"};
                   std::printf("menu %s: %s\n", args[0].c_str(), code >= 0 && code <= 3 ? outcomes[code] : "?");
                   std::fflush(stdout);
                   // Only code 1 fails the command: codes 2 and 3, and any code outside 0 to 3
                   // (printed as ?), are printed but the script goes on.
                   if (code == 1) {
                       error = "menu: unknown action or argument";
                       return false;
                   }
                   return true;
               });
}

}  // namespace sim
