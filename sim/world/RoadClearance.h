#pragma once
// How close the road comes to itself: the smallest distance between the centre lines of two parts of
// it more than kPartsApart apart along it. Parts more than kHeadroom apart in height pass one over the
// other (a bridge) and do not count; each such pass closer than kClearance is counted as a bridge.
#include <limits>

#include "Road.h"

namespace sim {

constexpr float kPartsApart = 200.f;
constexpr float kClearance = 2 * Road::kWidth;
constexpr float kHeadroom = 6.f;

struct Clearance {
    float distance = std::numeric_limits<float>::infinity();  // infinite when no two parts are that far apart
    float at = 0, other = 0;                                   // the later location and the earlier one
    int bridges = 0;
};

// Measured between points every `step` metres along the road.
Clearance measureClearance(const Road& road, float step = 1.f);

}  // namespace sim
