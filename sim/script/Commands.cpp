/*
 * Registers the script commands that drive the simulated host. They load and unload the plug-in,
 * call its slots, change the game mode, print game files, and report on listener lists, allocator
 * totals, patch sites and callout files. Each handler receives the command's words and an error
 * string. needArgs and needLong throw UsageError for bad arguments, while returning false with
 * error set reports an action that failed. Commands that call into the plug-in check needPlugin
 * first, so they report an error before load instead of calling in. The demo scripts are command
 * text run by the same script engine.
 */
#include "script/Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/Allocator.h"
#include "host/EventHub.h"
#include "host/HostEntries.h"
#include "host/HostMemory.h"
#include "host/IniFile.h"
#include "host/MenuRecorder.h"
#include "host/PluginLoader.h"
#include "reports/CalloutRuns.h"

namespace sim {

namespace {

bool parseLong(const std::string& text, long& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 lets numbers be written as "0x10" (16) or "010" (8). errno catches values out of
    // range for long, and the *end check rejects trailing text such as "5x".
    value = std::strtol(text.c_str(), &end, 0);
    return errno == 0 && *end == '\0';
}

void needArgs(const Words& args, size_t min, size_t max, const std::string& detail = "") {
    // Both bounds are inclusive; detail becomes the usage error's text.
    if (args.size() < min || args.size() > max) throw UsageError{detail};
}

// A whole number, or the command's usage error.
long needLong(const std::string& text, const std::string& detail = "") {
    long value = 0;
    if (!parseLong(text, value)) throw UsageError{detail};
    return value;
}

bool needPlugin(std::string& error) {
    if (pluginLoaded()) return true;
    error = "no plug-in loaded (use 'load' first)";
    return false;
}

// Which files to open after a session: the copies of the last run that called anything, by full path
// (a newcomer starts wherever), with that run's summary.
void printCallouts() {
    const CopiedRun& run = copiedRun();
    // Number 0 means no run has finished yet, so there are no copied files to name.
    if (run.number == 0) {
        std::cout << "no callouts yet: drive or replay writes them\n";
        return;
    }
    std::error_code ec;
    // On failure current_path gives an empty path, and the printed names fall back to relative
    // ones.
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    char sound[64];
    std::snprintf(sound, sizeof sound, "%zu samples, %.1f s", run.samples, run.seconds);
    // When the copied run has no samples, it is the session's first run, kept because no run
    // called anything; the message says so.
    std::cout << "== listen to " << (folder / "callouts.wav").string() << " and read its timeline "
              << (folder / "callouts.tsv").string() << ": " << runFile(run.number, "") << ", the " << run.what
              << " (" << sound << (run.samples ? "" : ": no run of this session called anything") << "); "
              << run.summary << "\n";
}

}  // namespace

const char* const kDemoScript =
    "echo \"== loading Plugins/Korvane.so\"\n"
    "load\n"
    "echo \"== front-end page\"\n"
    "page\n"
    "echo \"== Plugins/Korvane/Korvane.ini\"\n"
    "print Plugins/Korvane/Korvane.ini\n";

// Runs after kDemoScript has loaded the plug-in: a drive and its replay, a return to mode 0, then
// the allocator totals and the callout files.
const char* const kDemoStageScript =
    "echo \"== stage 1: drive, then the replay\"\n"
    "stage 1\n"
    "drive\n"
    "replay\n"
    "mode 0\n"
    "allocs\n"
    "callouts\n";

void addCommands(Script& script) {
    script.add("load", "load", "load Plugins/Korvane.so and call RBR_CreatePlugin with the game interface",
               [](const Words& args, std::string& error) {
                   needArgs(args, 0, 0);
                   if (!loadPlugin(kPluginPath, error)) return false;
                   std::cout << "loaded " << pluginName() << "\n";
                   return true;
               });
    script.add("unload", "unload",
               "unload the plug-in's module as a host unloading its plug-ins does (dlclose / FreeLibrary)",
               [](const Words& args, std::string& error) {
                   needArgs(args, 0, 0);
                   // Success is judged by whether unloadPlugin set error. Its return value only
                   // says whether the module stays mapped, so error must start empty.
                   error.clear();
                   const bool mapped = unloadPlugin(error);
                   if (!error.empty()) return false;
                   std::cout << (mapped ? "unloaded: the module stays mapped\n" : "unloaded: the module is gone\n");
                   return true;
               });
    script.add("page", "page", "call plug-in slot 2 (draw the front-end page) and print what it drew",
               [](const Words& args, std::string& error) {
                   needArgs(args, 0, 0);
                   if (!needPlugin(error)) return false;
                   // Cleared first so the printed list holds only what this call of slot 2 drew.
                   clearDisplayList();
                   callSlot(2, {});
                   std::cout << formatDisplayList(displayList());
                   return true;
               });
    script.add("slot", "slot N [ARG...]", "call plug-in slot N (0-8) with up to six 32-bit arguments",
               [](const Words& args, std::string& error) {
                   const char* limits = "N in 0-8 and at most six numbers";
                   // One to seven words: N plus at most six arguments.
                   needArgs(args, 1, 7, limits);
                   if (!needPlugin(error)) return false;
                   std::vector<uint32_t> values;
                   for (size_t i = 1; i < args.size(); ++i)
                       values.push_back(static_cast<uint32_t>(needLong(args[i], limits)));
                   const long n = needLong(args[0], limits);
                   // Checked after needPlugin, so with no plug-in loaded an out-of-range N gives
                   // the plug-in error rather than the usage error.
                   if (n < 0 || n > 8) throw UsageError{limits};
                   callSlot(static_cast<int>(n), values);
                   // Slot 1 is followed by the plug-in's name and slot 0 by a note that the object
                   // was destroyed; other slots print nothing.
                   if (n == 1) std::cout << "name \"" << pluginName() << "\"\n";
                   if (n == 0) std::cout << "plug-in object destroyed\n";
                   return true;
               });
    script.add("mode", "mode N", "change the game mode (the game-mode listeners see the old mode in the image)",
               [](const Words& args, std::string& error) {
                   needArgs(args, 1, 1);
                   const long n = needLong(args[0]);
                   changeGameMode(static_cast<int32_t>(n));
                   std::cout << "game mode " << n << "\n";
                   return true;
               });
    script.add("print", "print FILE", "print a file of the game folder (e.g. Plugins/Korvane/Korvane.ini)",
               [](const Words& args, std::string& error) {
                   needArgs(args, 1, 1);
                   // Binary mode prints the file byte for byte. A missing file is reported but
                   // does not fail the script.
                   std::ifstream in(localPath(args[0]), std::ios::binary);
                   if (!in) {
                       std::cout << "(no file " << args[0] << ")\n";
                       return true;
                   }
                   std::ostringstream text;
                   text << in.rdbuf();
                   std::string s = text.str();
                   std::cout << s;
                   // Ends the output with a newline so the next command's output starts on its own
                   // line.
                   if (!s.empty() && s.back() != '\n') std::cout << "\n";
                   return true;
               });
    script.add("callouts", "callouts",
               "print which files to listen to and read: callouts.wav and callouts.tsv, the session's last run\n"
               "that called anything, with that run's summary",
               [](const Words& args, std::string& error) {
                   needArgs(args, 0, 0);
                   printCallouts();
                   return true;
               });
    script.add("listeners", "listeners", "print the number of nodes in each listener list",
               [](const Words& args, std::string& error) {
                   needArgs(args, 0, 0);
                   std::cout << describeLists();
                   return true;
               });
    script.add("drop-listeners", "drop-listeners LIST|all",
               "the host empties listener list LIST (position, gameMode, camera, cameraSwitch, damage,\n"
               "replaySound) or every list, as at its teardown: each node's destructor slot is called with\n"
               "flag 0 (destroy without freeing); prints how many nodes each list dropped",
               [](const Words& args, std::string& error) {
                   std::string lists;
                   // The usage text is built from the known list names, e.g. "LIST one of
                   // position, gameMode".
                   for (auto& [name, count] : listenerCounts()) lists += (lists.empty() ? "LIST one of " : ", ") + name;
                   needArgs(args, 1, 1, lists);
                   bool known = false;
                   for (auto& [name, count] : listenerCounts()) {
                       // "all" matches every list, so each one is dropped and reported in turn.
                       if (args[0] != "all" && args[0] != name) continue;
                       known = true;
                       const size_t dropped = dropListeners(*listenerList(name));
                       std::cout << "dropped " << name << " " << dropped << "\n";
                   }
                   // Reached only when the name matched no list and was not "all".
                   if (!known) throw UsageError{lists};
                   return true;
               });
    script.add("allocs", "allocs", "print the host allocator's live blocks and totals",
               [](const Words& args, std::string& error) {
                   needArgs(args, 0, 0);
                   auto s = allocStats();
                   std::cout << "allocs live " << s.liveBlocks << " bytes " << s.liveBytes << " total "
                             << s.totalAllocs << " freed " << s.totalFrees << "\n";
                   return true;
               });
    script.add("patches", "patches", "print whether the plug-in changed the host's patch sites",
               [](const Words& args, std::string& error) {
                   needArgs(args, 0, 0);
                   auto& c = code();
                   std::cout << "patch constant " << c.constantSite << (constantSitePatched() ? " patched" : " original")
                             << "\n";
                   char bytes[16];
                   // The two bytes at the code site, in hex.
                   std::snprintf(bytes, sizeof bytes, "%02x %02x", c.codeSite[0], c.codeSite[1]);
                   std::cout << "patch code " << bytes << (codeSitePatched() ? " patched" : " original") << "\n";
                   // The frame-draw call counts as original only while it still points at the
                   // target recorded for it.
                   const bool original = reinterpret_cast<void*>(c.frameDrawCall) == patchTargets().frameDraw;
                   std::cout << "patch frameDraw " << (original ? "original" : "redirected")
                             << "\n";
                   return true;
               });
    script.add("echo", "echo TEXT...", "print the words", [](const Words& args, std::string&) {
        for (size_t i = 0; i < args.size(); ++i) std::cout << (i ? " " : "") << args[i];
        std::cout << "\n";
        return true;
    });
    script.add("quit", "quit [CODE]", "stop the script (exit code CODE, default 0; a host fault still gives 3)",
               [&script](const Words& args, std::string& error) {
                   needArgs(args, 0, 1);
                   // A bare "quit" exits with 0; a code outside int's range is narrowed by the
                   // cast.
                   const long code = args.empty() ? 0 : needLong(args[0]);
                   script.requestQuit(static_cast<int>(code));
                   return true;
               });
}

}  // namespace sim
