#pragma once
#include "script/Script.h"

namespace sim {

// Registers the simulator's commands.
void addCommands(Script& script);

// The demo session's script, and its stage part (run when Maps/tracks.ini names stage 1).
extern const char* const kDemoScript;
extern const char* const kDemoStageScript;

}  // namespace sim
