// korvane-sim.exe has a window but not the picture of the stage (the view and the HUD panel are
// OpenGL code), so the player's driving mode is not there: it says so instead of pretending.
#include <cstdio>

#include "host/Faults.h"
#include "window/Play.h"

namespace sim {

const char* const kPlayControls = "not available: the Windows simulator does not draw the stage\n";

int play(Script&, int, long) {
    std::fprintf(stderr, "korvane-sim: play: the Windows simulator does not draw the stage\n");
    return kExitUsage;
}

}  // namespace sim
