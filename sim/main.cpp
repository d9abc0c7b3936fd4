// korvane-sim: the host game, simulated, for the plug-in's whole-behaviour tests, the demo and play.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "world/Cameras.h"
#include "script/Commands.h"
#include "script/DamageCommands.h"
#include "script/EditorMenu.h"
#include "host/Faults.h"
#include "host/GamePrecision.h"
#include "window/GameWindow.h"
#include "host/EventHub.h"
#include "host/HostEntries.h"
#include "host/HostLayouts.h"
#include "host/HostMemory.h"
#include "host/IniFile.h"
#include "audio/LiveAudio.h"
#include "window/Play.h"
#include "script/Script.h"
#include "world/RoadReport.h"
#include "world/Session.h"
#include "world/Stage.h"
#include "script/WindowCommands.h"
#include "script/Soak.h"
#include "host/SystemPort.h"

namespace {

// Printed on standard error for every usage error and on standard output for --help.
const char* const kUsage =
    "usage: korvane-sim run [--live] SCRIPT  run a script file (\"-\" reads standard input)\n"
    "       korvane-sim demo [--live]        load the plug-in, draw its front-end page, print Korvane.ini;\n"
    "                                        then drive and replay stage 1 when Maps/tracks.ini names it\n"
    "                                        and name the callouts to listen to, with their summary\n"
    "       korvane-sim play [STAGE] [--frames N]  play stage STAGE (default 1) in a window at real speed,\n"
    "                                        the plug-in's GUI over it, the co-driver heard live (for N\n"
    "                                        frames, or until the window is closed)\n"
    "       korvane-sim soak CYCLES [METRES]  the script command soak (see below) in this game folder\n"
    "       korvane-sim road [STAGE | FILE.dls]  print the road of stage STAGE (default 1) or of a track\n"
    "                                        file: location, x, y, z, heading (degrees) and curvature\n"
    "                                        (1/m) every 5 m, then its smallest clearance between parts\n"
    "                                        more than 200 m apart along it\n"
    "       korvane-sim write-host-profiles FOLDER  write this build's host profiles (one per layout)\n"
    "       korvane-sim --help\n"
    "--host-profile NAME (before the command): play the build of host profile NAME (\"standard\", the\n"
    "default, or \"second\"); \"unknown\" plays a build no profile knows, with every page of host memory\n"
    "inaccessible while the plug-in runs (its demo ends after the front-end page).\n"
    "--load-first LIBRARY (before the command): load LIBRARY from the game folder before anything else, as\n"
    "another mod or a wrapper of the game would be (libgcc_s_dw2-1.dll of a mod built with mingw).\n"
    "--x87-precision BITS (before the command; the 32-bit x86 build only): make every call into the plug-in,\n"
    "its loading too, at this x87 precision (24, 53 or 64 bits), as a Direct3D 9 game whose device was made\n"
    "without FPU_PRESERVE runs it at 24 bits; the simulator's own work keeps its precision.\n"
    "--live: afterwards, play the session's callouts through the default audio output at real speed.\n";

const char* const kAbout =
    "\n"
    "korvane-sim plays the host game for the Korvane plug-in. Its game folder is the folder of this\n"
    "program: it changes into it at start, loads Plugins/Korvane.so from there with the system loader\n"
    "and calls RBR_CreatePlugin with its game interface object. The host's memory the plug-in reaches\n"
    "(game mode, stage, car, listener lists) lies where the chosen host profile in Plugins/Korvane/hosts\n"
    "says, some of it behind pointers; the host functions are plain functions of this program and the\n"
    "patch sites lie in a read-only page.\n"
    "\n"
    "A script is one command per line; words are separated by blanks, \"quotes\" group words and #\n"
    "starts a comment. Paths are relative to the game folder.\n"
    "\n"
    "Commands:\n";

const char* const kExitCodes =
    "\n"
    "Exit codes: 0 success; 1 a command failed (the message names the script line); 2 bad usage;\n"
    "3 the plug-in misbehaved towards the host (a free of memory the host did not allocate or a\n"
    "second free, broken listener-list use, an exception escaping into the host, on 32-bit Windows a\n"
    "call across the boundary whose callee pops other than its declaration says). Faults are\n"
    "reported on standard error as \"korvane-sim: FAULT: ...\".\n";

// Accepts only a whole decimal number from 0 to max: "12" passes, while "", "12x" and "-1" fail;
// strtol saturates on overflow, and that value then exceeds max.
bool parseCount(const std::string& text, long max, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value >= 0 && value <= max;
}

// play [STAGE] [--frames N]
bool playArgs(std::vector<std::string> args, int& stage, long& frames) {
    stage = 1;
    frames = 0;
    // --frames N is recognized only as the last two words: "3 --frames 100" gives stage 3 and 100
    // frames; an explicit 0 is refused, because frames 0 means no limit.
    if (args.size() >= 2 && args[args.size() - 2] == "--frames") {
        if (!parseCount(args.back(), 1000000, frames) || frames == 0) return false;
        args.resize(args.size() - 2);
    }
    long n = 1;
    // At most one word may remain, a stage from 0 to 99; with none, stage 1 stays.
    if (args.size() > 1 || (args.size() == 1 && !parseCount(args[0], 99, n))) return false;
    stage = static_cast<int>(n);
    return true;
}

// A build no profile knows: while plug-in code runs every page of host memory is inaccessible
// (PluginScope), so any read or write of it ends the run; the host runs its session as usual. Afterwards
// the lists and patch sites must be as the host left them.
int runUnknownHost(sim::Script& script, std::istream& in, const std::string& source) {
    // Counts taken before the script and compared after it: any change in the lists, a patched
    // site or a frame-draw call that no longer goes to its target turns the script's own exit code
    // into the fault code.
    const auto before = sim::listenerCounts();  // the host's own nodes
    const int code = script.run(in, source);
    const bool untouched = sim::listenerCounts() == before && !sim::constantSitePatched() && !sim::codeSitePatched() &&
                           reinterpret_cast<void*>(sim::code().frameDrawCall) == sim::patchTargets().frameDraw;
    std::cout << (untouched ? "host memory untouched: no listener, no patch\n"
                            : "host memory changed by the plug-in\n");
    return untouched ? code : sim::kExitFault;
}

// road [STAGE | FILE.dls]: a number names a stage of Maps/tracks.ini, anything else a file named from
// where the simulator was started.
int printRoadCommand(const std::vector<std::string>& args) {
    long stage = 1;
    // No argument, or a number up to 99, selects a stage; any other word is a file, and two or
    // more words are a usage error.
    const bool byStage = args.empty() || parseCount(args[0], 99, stage);
    if (args.size() > 1) {
        std::cerr << kUsage;
        return sim::kExitUsage;
    }
    // The file is made absolute before the folder changes, since it is named from where the
    // simulator was started.
    std::string file = byStage ? "" : std::filesystem::absolute(args[0]).string(), error;
    if (!sim::port::enterGameFolder()) {
        std::cerr << "korvane-sim: cannot change into the game folder\n";
        return sim::kExitScriptError;
    }
    // The stage is looked up only after the folder change, because Maps/tracks.ini is relative to
    // the game folder; an empty result carries its message in error.
    if (byStage) file = sim::stageFile(static_cast<int>(stage), error);
    if (file.empty() || !sim::printRoad(file, error)) {
        std::cerr << "korvane-sim: " << error << "\n";
        return sim::kExitScriptError;
    }
    return sim::kExitOk;
}

// The options before the command: --host-profile NAME, --load-first LIBRARY, --x87-precision BITS.
bool takeOptions(std::vector<std::string>& all, std::string& loadFirst) {
    // Options come in pairs and are consumed up to the first word that is not a known option:
    // "--host-profile second run x" leaves "run x". A lone last word is never taken as an option.
    while (all.size() >= 2 && all[0].rfind("--", 0) == 0) {
        if (all[0] == "--host-profile") {
            sim::setHostProfileName(all[1]);
        } else if (all[0] == "--load-first") {
            loadFirst = all[1];
        } else if (all[0] == "--x87-precision") {
            long bits = 0;
            // parseCount bounds the bits to 0..64; setGamePrecision decides which of them it
            // accepts.
            if (!parseCount(all[1], 64, bits) || !sim::setGamePrecision(static_cast<int>(bits))) {
                std::cerr << "korvane-sim: --x87-precision takes 24, 53 or 64, in the 32-bit x86 build only\n";
                return false;
            }
        } else {
            break;
        }
        all.erase(all.begin(), all.begin() + 2);
    }
    return true;
}

// Ends like a game: its own teardown, then a return from main (on Windows the C runtime's exit, then
// ExitProcess, which detaches the plug-in), whose exit handlers destroy the plug-in's singletons with the
// host's memory gone.
int finish(int code) {
    // Both streams are flushed before the teardown and the exit handlers that follow it.
    std::cout.flush();
    std::fflush(stdout);
    sim::markExiting();
    sim::closeWindow();
    // A failed retirement only warns; the exit code stays as it was.
    if (!sim::retireHostMemory()) std::fputs("korvane-sim: host memory stays accessible at exit\n", stderr);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(true);
#ifndef _WIN32
    // Registered before the plug-in is loaded, so it runs after the plug-in's singletons are destroyed.
    // (On Windows they are destroyed later, when ExitProcess detaches the plug-in: the memory stays shut.)
    std::atexit([] { sim::reopenRetiredHostMemory(); });
#endif
    // Set first, before the script, the window or the plug-in allocate anything.
    sim::port::keepLargeBlocksOnHeap();
    // Every command family registers into this one script before any help text is built, so --help
    // lists them all.
    sim::Script script;
    sim::addCommands(script);
    sim::addGameCommands(script);
    sim::addEditorCommands(script);
    sim::addLiveCommands(script);
    sim::addWindowCommands(script);
    sim::addSoakCommand(script);
    sim::addDamageCommands(script);
    sim::addCameraCommands(script);

    // --help is recognized only as the very first word, before any option.
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        std::cout << kUsage << kAbout << script.helpText() << "\nplay: " << sim::kPlayControls << kExitCodes;
        return sim::kExitOk;
    }
    // The arguments without the program name; std::min guards against argc 0.
    std::vector<std::string> all(argv + std::min(argc, 1), argv + argc);
    std::string loadFirst;
    if (!takeOptions(all, loadFirst)) return sim::kExitUsage;
    command = all.empty() ? "" : all[0];
    std::vector<std::string> rest(all.begin() + std::min<size_t>(all.size(), 1), all.end());
    // write-host-profiles and road return before host memory is placed; FOLDER here is named from
    // where the simulator was started.
    if (command == "write-host-profiles" && rest.size() == 1) {
        std::string error;
        if (sim::writeHostProfiles(rest[0], error)) return sim::kExitOk;
        std::cerr << "korvane-sim: " << error << "\n";
        return sim::kExitScriptError;
    }
    if (command == "road") return printRoadCommand(rest);
    bool live = false;
    // --live is taken only right after the command; play refuses it, since play already plays the
    // co-driver live.
    if (!rest.empty() && rest.front() == "--live") {
        live = true;
        rest.erase(rest.begin());
    }
    bool demo = command == "demo" && rest.empty();
    bool run = command == "run" && rest.size() == 1;
    int playStage = 0;
    long playFrames = 0;
    // playArgs runs only for the play command, because && short-circuits.
    bool play = command == "play" && !live && playArgs(rest, playStage, playFrames);
    // soak passes CYCLES and the optional METRES as words into a one-line script, so the soak
    // command checks them itself.
    bool soak = command == "soak" && !rest.empty() && rest.size() <= 2;
    if (!demo && !run && !play && !soak) {
        std::cerr << kUsage;
        return sim::kExitUsage;
    }

    // The script file is named relative to where the simulator was started.
    std::ifstream file;
    // The demo text is the default input; soak replaces its contents with its one line, and run
    // points in elsewhere.
    std::istringstream demoText(sim::kDemoScript);
    std::istream* in = &demoText;
    std::string source = "demo";
    if (soak) {
        source = "soak";
        demoText.str("soak " + rest[0] + (rest.size() > 1 ? " " + rest[1] : "") + "\n");
    }
    if (run) {
        source = rest.front();
        // "-" reads the script from standard input.
        if (source != "-") {
            file.open(source);
            if (!file) {
                std::cerr << "korvane-sim: cannot read script " << source << "\n";
                return sim::kExitUsage;
            }
            in = &file;
        } else {
            in = &std::cin;
        }
    }
    // From here on, relative paths are taken in the game folder.
    if (!sim::port::enterGameFolder()) {
        std::cerr << "korvane-sim: cannot change into the game folder\n";
        return sim::kExitScriptError;
    }
    // The library is loaded before host memory is placed, and its handle is never closed.
    if (!loadFirst.empty()) {
        std::string error;
        if (!sim::port::openModule(loadFirst, error)) {
            std::cerr << "korvane-sim: " << error << "\n";
            return sim::kExitScriptError;
        }
    }
    // placeHostMemory reports its own failure.
    if (!sim::placeHostMemory()) return sim::kExitScriptError;
    // Stage driving is appended to the demo only when Maps/tracks.ini names a track for Map01; the
    // empty default means none.
    if (demo && !sim::iniValue("Maps/tracks.ini", "Map01", "TrackName", "").empty())
        demoText.str(std::string(sim::kDemoScript) + sim::kDemoStageScript);
    // With the unknown profile every command runs as a script through runUnknownHost; play then
    // runs the demo text that stays in the stream.
    if (sim::playsUnknownHost()) return finish(runUnknownHost(script, *in, source));
    if (play) return finish(sim::play(script, playStage, playFrames));
    // run, demo and soak all end here, with the script's exit code.
    const int code = script.run(*in, source);
    // The callouts play only after the script has ended, at real speed.
    if (live) sim::playCalloutsLive();
    return finish(code);
}
