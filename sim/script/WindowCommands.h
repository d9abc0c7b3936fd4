#pragma once
// Script commands of the host's window: open it, draw frames, the player's mouse and keyboard,
// screenshots, and what the window system saw.
#include "script/Script.h"

namespace sim {

void addWindowCommands(Script& script);

}  // namespace sim
