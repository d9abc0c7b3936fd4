#pragma once
// korvane-sim play: the game in a window at real speed, the plug-in's GUI over it and the co-driver
// heard live.
#include "Script.h"

namespace sim {

// Opens the window, loads the plug-in and the stage, and runs until the player closes the window.
// Returns the exit code.
int play(Script& script, int stage);

extern const char* const kPlayControls;

}  // namespace sim
