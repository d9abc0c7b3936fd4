#pragma once
// korvane-sim road: a stage's road as text, for authors and tests.
#include <string>

namespace sim {

// A line every 5 m (location, x, y, z in metres, heading in degrees, curvature in 1/m, tab-separated,
// after a header) and a last line with the road's smallest clearance (RoadClearance.h). False with a
// message when the file has no road.
bool printRoad(const std::string& trackFile, std::string& error);

}  // namespace sim
