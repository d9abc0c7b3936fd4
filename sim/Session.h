#pragma once
// A game session: loading stages, driving them, replays, and the frame loop that reports positions.
#include "Script.h"

namespace sim {

void addGameCommands(Script& script);

}  // namespace sim
