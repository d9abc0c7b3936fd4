#pragma once
#include "Script.h"

namespace sim {

// Registers the simulator's commands.
void addCommands(Script& script);

// The demo session's script.
extern const char* const kDemoScript;

}  // namespace sim
