#pragma once
// Script commands that damage and repair the player's car, and let real time pass.
#include "script/Script.h"

namespace sim {

void addDamageCommands(Script& script);

}  // namespace sim
