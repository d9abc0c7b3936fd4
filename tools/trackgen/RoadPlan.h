#pragma once
// The road seen from above, laid under a stage's pace notes: a straight between turns and, for each
// turn call, an arc with a short transition at either end (the curvature ramps over a few metres),
// its angle and radius within the call's range. The arc starts at its note, or as soon after it as the
// turn before has ended; it is chosen so that the road keeps clear of its own earlier parts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"
#include "sim/world/RoadClearance.h"

namespace korvane::tools {

// A point every 2 m: a 10 m hairpin then turns by about 11 degrees from one point to the next, which
// draws and drives as a curve (the chord strays 5 cm from the arc), and a 10 km stage stays ~5000 points.
constexpr double kPointSpacing = 2.0;
// The simulator's clearance between parts of the road more than its kPartsApart apart along it (two road
// widths); closer along the road, from kNear on, a road width between the centre lines (the edges do not
// overlap), so that no loop crosses itself at grade either.
constexpr double kClearance = sim::kClearance;
constexpr double kNear = 60.0;
constexpr double kNearClearance = sim::Road::kWidth;

struct PlanPoint {
    double s, x, y;
};

// Two points closer than kClearance that the plan could not avoid: the later one passes over on a bridge.
struct Crossing {
    size_t later, earlier;  // indices into the points
};

struct RoadPlan {
    std::vector<PlanPoint> points;  // at s = 0, kPointSpacing, ... up to at least `end`
    std::vector<Crossing> crossings;
};

// Deterministic from the seed and the turn notes alone (other notes do not move the road).
RoadPlan planRoad(uint32_t seed, double end, const std::vector<rbr::pacenotes::PaceNoteRecord>& notes);

}  // namespace korvane::tools
