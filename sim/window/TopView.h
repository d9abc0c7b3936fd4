#pragma once
// The stage from above around the car, its heading up: the road, the car and markers at the next notes.
#include "window/ViewKit.h"
#include "world/Road.h"

namespace sim {

// Without a road only the car; `notes` are marked on the road with their names.
void drawTopView(const Road& road, float location, const NextNote* notes, int count);

}  // namespace sim
