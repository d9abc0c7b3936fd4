#pragma once
// The stage in perspective from behind and above the car: sky and ground, the road ahead as a ribbon of
// its width with verges, the car, distance posts every 100 m and the next notes as boards at the roadside.
// Cheap on a software renderer: fixed-function GL, a bounded stretch of road sampled at a fixed step (any
// spacing of the road's points), no allocation once the first frame has run.
#include "window/ViewKit.h"
#include "world/Road.h"

namespace sim {

// Without a road the car on open ground. Records what it put at the roadside in roadsideLabels().
void drawChaseView(const Road& road, float location, const NextNote* notes, int count);

}  // namespace sim
