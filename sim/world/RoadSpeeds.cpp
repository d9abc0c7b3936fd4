#include "world/RoadSpeeds.h"

#include <algorithm>
#include <cmath>

namespace sim {

std::vector<SpeedAt> roadSpeeds(const Road& road, float lateral, float braking, float top) {
    std::vector<SpeedAt> speeds;
    for (const RoadPoint& p : road.points()) {
        const float bend = std::fabs(p.curvature) > 0 ? std::sqrt(lateral / std::fabs(p.curvature)) : top;
        speeds.push_back({p.distance, std::min(top, bend)});
    }
    // From the end back: no faster than braking at the given rate reaches the next point's speed.
    for (size_t i = speeds.size(); i-- > 1;) {
        const float gap = std::max(0.f, speeds[i].distance - speeds[i - 1].distance);
        speeds[i - 1].speed = std::min(speeds[i - 1].speed, std::sqrt(speeds[i].speed * speeds[i].speed + 2 * braking * gap));
    }
    return speeds;
}

float speedAlong(const std::vector<SpeedAt>& speeds, float distance, float top) {
    auto after = std::lower_bound(speeds.begin(), speeds.end(), distance,
                                  [](const SpeedAt& s, float d) { return s.distance < d; });
    if (after == speeds.end() || (after == speeds.begin() && after->distance > distance)) return top;
    if (after == speeds.begin() || after->distance == distance) return after->speed;
    // The square of the speed runs linearly between points, as it does braking at a constant rate: a
    // step from one point's speed to the next would be braking harder.
    const SpeedAt& before = *(after - 1);
    const float t = (distance - before.distance) / (after->distance - before.distance);
    return std::sqrt(before.speed * before.speed + (after->speed * after->speed - before.speed * before.speed) * t);
}

}  // namespace sim
