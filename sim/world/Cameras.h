#pragma once
// The host's cameras and dashboards: the interior camera records, the camera in use and the camera
// lists' notifications, the player's car index, and the dashboard object with its two positions.
#include "script/Script.h"

namespace sim {

// Host function: position, forward direction (unit length) and up, four floats each.
void buildCameraRecord(float* record, const float* pos, const float* target, const float* up);

void addCameraCommands(Script& script);

}  // namespace sim
