/*
 * Loads a track file into a local Road and prints the road resampled every kEvery metres as
 * tab-separated rows. It then prints the road's smallest clearance and its bridge count from
 * measureClearance, using the default step.
 */
#include "world/RoadReport.h"

#include <cmath>
#include <cstdio>

#include "world/Road.h"
#include "world/RoadClearance.h"

namespace sim {

namespace {
constexpr float kEvery = 5.f;
constexpr float kDegrees = 57.2957795f;
}  // namespace

bool printRoad(const std::string& trackFile, std::string& error) {
    Road road;
    if (!road.load(trackFile, error)) return false;
    // load can succeed with a single point, but Road::at needs a segment, so this case is rejected
    // here.
    if (road.empty()) {
        error = "track file " + trackFile + ": fewer than two driveline points";
        return false;
    }
    std::printf("location\tx\ty\tz\theading\tcurvature\n");
    const float first = road.points().front().distance, last = road.points().back().distance;
    // Rows start at the first multiple of 5 m at or after the first point, e.g. 12.3 m gives 15 m,
    // so every row falls on a round location.
    for (float s = std::ceil(first / kEvery) * kEvery; s <= last; s += kEvery) {
        const RoadPoint p = road.at(s);
        // remainder folds the interpolated heading back into [-pi, pi] before it is scaled to
        // degrees.
        std::printf("%.1f\t%.2f\t%.2f\t%.2f\t%.1f\t%.5f\n", p.distance, p.x, p.y, p.z, std::remainder(p.heading, 2 * 3.14159265f) * kDegrees,
                    p.curvature);
    }
    const Clearance c = measureClearance(road);
    const std::string how = "between the centre lines of parts more than " + std::to_string(int(kPartsApart)) +
                            " m apart along the road; bridges (parts more than " + std::to_string(int(kHeadroom)) +
                            " m apart in height) not counted: ";
    // The distance stays infinite when no pair of samples far enough apart along the road was
    // measured outside a bridge.
    if (std::isinf(c.distance))
        std::printf("smallest clearance: none (%s%d)\n", how.c_str(), c.bridges);
    else
        std::printf("smallest clearance: %.1f m, at %.1f m from the part at %.1f m (%s%d)\n", c.distance, c.at,
                    c.other, how.c_str(), c.bridges);
    return true;
}

}  // namespace sim
