#pragma once
// A soak: cycle after cycle of what a player does in a long session, with what the host sees after
// each (time, resident memory, the host allocator's live blocks, the listener lists).
#include "script/Script.h"

namespace sim {

// "soak CYCLES [METRES]".
void addSoakCommand(Script& script);

}  // namespace sim
