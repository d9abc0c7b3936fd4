#pragma once
// The speeds the demo driver keeps along a road: through a bend no faster than its lateral grip allows
// at the bend's radius, and braking for each bend in time.
#include <vector>

#include "world/Road.h"

namespace sim {

struct SpeedAt {
    float distance, speed;
};

// A speed per road point: the lowest of the top speed, the point's own bend speed (lateral / |curvature|,
// square-rooted) and every later point's, braked for at `braking` m/s².
std::vector<SpeedAt> roadSpeeds(const Road& road, float lateral, float braking, float top);
// The speed at a location, between the points on either side (the top speed off the road's ends).
float speedAlong(const std::vector<SpeedAt>& speeds, float distance, float top);

}  // namespace sim
