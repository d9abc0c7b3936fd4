#pragma once
// Script commands of the host's graphics device: its lost device reset, its 3D pass around the
// per-frame call and the states it reads back.
#include "script/Script.h"

namespace sim {

void addDeviceCommands(Script& script);

}  // namespace sim
