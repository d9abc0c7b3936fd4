#pragma once
// A game session: loading stages, driving them, replays, and the frame loop that reports positions.
#include "script/Script.h"

namespace sim {

void addGameCommands(Script& script);

// One frame of a running stage or replay: the position report to the plug-in's listeners (callouts)
// and the host's frame.
void reportFrame();
// A frame without a position report (the game stands); the run's clock goes on.
void idleFrame();
// The run's clock: seconds of reports so far (the sound player mixes on it).
double runTime();

}  // namespace sim
