/*
 * Implements the soak command, which repeats a fixed list of script lines over the stages named in
 * Maps/tracks.ini and checks that the host comes back to the same state after each cycle. Every
 * line runs through Script::runLine, so a failing line stops the soak with the cycle number and
 * the line prefixed to its message. After a cycle it samples clock and processor time, resident
 * memory, the allocator's live blocks and the listener counts, and prints them. It then compares
 * the blocks and listeners with their values after cycle 1.
 */
#include "script/Soak.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "host/SystemPort.h"

#include "host/Allocator.h"
#include "host/EventHub.h"
#include "host/IniFile.h"
#include "host/PluginLoader.h"

namespace sim {

namespace {

// Passed on as text to 'drive' when the METRES argument is not given.
constexpr const char* kDefaultMetres = "1500";

// The numbers of the stages Maps/tracks.ini names.
std::vector<int> namedStages() {
    std::vector<int> stages;
    // Probes sections Map00 to Map99 in order, keeping a number only when its TrackName is not
    // empty. The list therefore comes out ascending, whatever gaps the file has.
    for (int n = 0; n <= 99; ++n) {
        char section[16];
        std::snprintf(section, sizeof section, "Map%02d", n);
        if (!iniValue("Maps/tracks.ini", section, "TrackName", "").empty()) stages.push_back(n);
    }
    return stages;
}

// One cycle: the stage loads, the player pauses and works in the editor, drives, watches the replay
// and goes back to the menus. The exports overwrite the same files every cycle.
std::vector<std::string> cycleLines(int stage, const std::string& metres) {
    // Both exports run before the import reads soak-notes.ini back, so each cycle imports the file
    // it has just written.
    return {"stage " + std::to_string(stage),
            "mode 2",
            "menu save",
            "menu export-btb soak-notes.ini",
            "menu export-tsv soak-notes.tsv",
            "menu import-btb soak-notes.ini",
            "drive " + metres,
            "replay",
            "mode 0"};
}


// What must come back to the same after every cycle.
struct HostState {
    size_t blocks = 0;
    std::vector<std::pair<std::string, size_t>> listeners;

    // Listener counts compare as ordered (name, count) pairs, so the same counts returned in a
    // different order also count as a change.
    bool operator==(const HostState& other) const { return blocks == other.blocks && listeners == other.listeners; }
    std::string text() const {
        std::string s = "host blocks " + std::to_string(blocks) + ", listeners";
        for (auto& [name, count] : listeners) s += " " + name + " " + std::to_string(count);
        return s;
    }
};

HostState hostState() { return {allocStats().liveBlocks, listenerCounts()}; }

// Only whole positive numbers pass. Zero, a bare sign or trailing characters are rejected.
bool parseCount(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value > 0;
}

bool soak(Script& script, long cycles, const std::string& metres, std::string& error) {
    const std::vector<int> stages = namedStages();
    if (stages.empty()) {
        error = "soak: Maps/tracks.ini names no stage";
        return false;
    }
    // The plug-in is loaded through the script's own 'load' command only when none is loaded; a
    // soak run after 'load' keeps the module already there.
    if (!pluginLoaded() && !script.runLine("load", error)) return false;
    // Set from the state after cycle 1, which therefore always compares equal to itself.
    HostState first;
    for (long cycle = 1; cycle <= cycles; ++cycle) {
        const auto began = std::chrono::steady_clock::now();
        const double processorBefore = port::processorSeconds();
        // Stages rotate by cycle number. With stages 1, 4 and 7, cycles 1 to 4 run stages 1, 4, 7
        // and then 1 again.
        for (const std::string& line : cycleLines(stages[(cycle - 1) % stages.size()], metres)) {
            if (!script.runLine(line, error)) {
                error = "soak cycle " + std::to_string(cycle) + ": " + line + ": " + error;
                return false;
            }
        }
        // The times cover only the cycle's script lines, not the sampling and printing that
        // follow.
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - began;
        const double processor = port::processorSeconds() - processorBefore;
        const HostState now = hostState();
        std::printf("soak cycle %ld: %.3f s, cpu %.3f s, rss %.2f MB, %s\n", cycle, seconds.count(), processor,
                    port::residentMegabytes(), now.text().c_str());
        std::fflush(stdout);
        if (cycle == 1) first = now;
        // Time and resident memory are only printed, never compared. Only the block count and the
        // listener list must match.
        if (!(now == first)) {
            error = "soak cycle " + std::to_string(cycle) + ": the host's state changed: " + now.text() +
                    "; after cycle 1: " + first.text();
            return false;
        }
    }
    std::printf("soak: %ld cycles, host blocks and listener nodes the same after every cycle\n", cycles);
    return true;
}

}  // namespace

void addSoakCommand(Script& script) {
    script.add("soak", "soak CYCLES [METRES]",
               "CYCLES times: the next stage of Maps/tracks.ini, game mode 2, the editor's save, export-btb,\n"
               "export-tsv and import-btb (soak-notes.ini/.tsv), drive METRES (default 1500), replay, mode 0;\n"
               "after each cycle prints its time (clock and processor), resident memory, host blocks and\n"
               "listener nodes; fails when blocks or nodes differ from after cycle 1. Loads the plug-in\n"
               "when none is loaded. It saves into the stages' track files: run it in a copy of the game folder",
               [&script](const Words& args, std::string& error) {
                   long cycles = 0;
                   float metres = 0;
                   char* end = nullptr;
                   // METRES must parse as a float above 0 with nothing after it, which also
                   // rejects NaN. The word itself, not the parsed value, is passed on, so '2e3'
                   // reaches 'drive' as written.
                   if (args.empty() || args.size() > 2 || !parseCount(args[0], cycles) ||
                       (args.size() == 2 && ((metres = std::strtof(args[1].c_str(), &end)), *end || !(metres > 0))))
                       throw UsageError{"CYCLES and METRES above 0"};
                   return soak(script, cycles, args.size() == 2 ? args[1] : kDefaultMetres, error);
               });
}

}  // namespace sim
