#pragma once
// What stands beside the road in the chase view: the next notes as boards with their calls (on the left
// for a call to the left, else on the right) and a post every 100 m with its distance from the start.
#include "window/ChaseCamera.h"
#include "window/ViewKit.h"

namespace sim {

// In window pixels (the pixel projection set); adds what it drew to roadsideLabels().
void drawRoadside(const ChaseCamera& camera, const Road& road, float location, const NextNote* notes, int count);

}  // namespace sim
