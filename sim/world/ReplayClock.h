#pragma once
// The host's clocks and the pace of its replays. The host reads the time only through its import
// slots (patch sites: the executable's and "HedgeHog3D.DLL"'s performance counter and tick count), so a
// plug-in that points the slots at clocks of its own changes how fast a replay plays.
#include <cstdint>

#include "core/host/HostAbi.h"

namespace sim {

// The real clock behind the slots: the machine's monotonic clock, or a manual one that only
// advanceClock moves (scripts: no sleeps, the same result on every run).
void setManualClock(bool manual);
bool manualClock();
void advanceClock(double seconds);
int64_t clockNanos();

// The executable's clocks through its import slots.
int64_t exeCounterNow();
// The replay: beginReplay at its start (from the replay cursor's frame), then one replayFrame per host
// frame, which steps the recorded frames the time read through the slots has reached while playing.
void beginReplay();
void replayFrame();
// Seconds of replay time since beginReplay, as the executable's counter slot gave them.
double replayClock();

// The host's replay-sound node in the event hub's replay-sound list: called every replay frame, it
// reads the tick count through the DLL's slot. Installed once at start-up.
void installReplaySound();
rbr::abi::HostListener* detachReplaySound();
unsigned long replaySoundCalls();

}  // namespace sim
