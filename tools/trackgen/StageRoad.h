#pragma once
// A generated stage's road in three dimensions: the plan from above (RoadPlan.h) with heights along it,
// rolling ground with the shapes the hazard notes call (a crest, a jump, a dip, a ford, a bridge's deck)
// and a bridge wherever the plan had to pass over an earlier part of the road.
#include <cstdint>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"

namespace korvane::tools {

struct RoadSample {
    float distance, x, y, z;
};

struct StageRoad {
    std::vector<RoadSample> points;  // every 2 m from the start to at least `end`
    std::vector<float> bridges;      // the top of each bridge over an earlier part, metres from the start
};

StageRoad buildRoad(uint32_t seed, float end, const std::vector<rbr::pacenotes::PaceNoteRecord>& notes);

}  // namespace korvane::tools
