#pragma once
// korvane-sim play: the game in a window at real speed, the plug-in's GUI over it and the co-driver
// heard live.
#include "script/Script.h"

namespace sim {

// Opens the window, loads the plug-in and the stage, and runs until the player closes the window (or
// for `frames` frames when that is not 0). Returns the exit code.
int play(Script& script, int stage, long frames);

extern const char* const kPlayControls;

}  // namespace sim
