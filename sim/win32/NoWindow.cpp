// korvane-sim.exe has no window yet: the host runs headless, as before the window came, and the
// window's script commands and play say so instead of pretending to draw.
#include <cstdio>

#include "Faults.h"
#include "GameWindow.h"
#include "Play.h"
#include "PlayView.h"
#include "WindowCommands.h"

namespace sim {

namespace {
constexpr const char* kNoWindow = "the Windows simulator has no window yet";

bool refuse(const Words&, std::string& error) {
    error = kNoWindow;
    return false;
}
}  // namespace

bool windowOpen() { return false; }
bool pumpEvents() { return true; }
void readFrame(std::vector<uint8_t>& rgb) { rgb.clear(); }
void presentFrame() {}
void drawStageView() {}
void drawHudPanel() {}

const char* const kPlayControls = "not available: the Windows simulator has no window yet\n";

int play(Script&, int, long) {
    std::fprintf(stderr, "korvane-sim: play: %s\n", kNoWindow);
    return kExitUsage;
}

void addWindowCommands(Script& script) {
    for (const char* name : {"window", "frames", "move", "click", "dblclick", "leave", "wheel", "key", "type", "screenshot", "cursor",
                             "messages"})
        script.add(name, name, kNoWindow, refuse);
}

}  // namespace sim
