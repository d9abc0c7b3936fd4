#include "world/RoadClearance.h"

#include <cmath>
#include <vector>

namespace sim {

Clearance measureClearance(const Road& road, float step) {
    Clearance result;
    if (road.empty() || !(step > 0)) return result;
    std::vector<RoadPoint> at;
    const float first = road.points().front().distance, last = road.points().back().distance;
    for (float s = first; s <= last; s += step) at.push_back(road.at(s));
    const size_t apart = size_t(std::ceil(kPartsApart / step)) + 1;
    bool passing = false;  // the point before was over or under another part
    for (size_t j = apart; j < at.size(); ++j) {
        bool over = false;
        for (size_t i = 0; i + apart <= j;) {
            const float d = std::hypot(at[j].x - at[i].x, at[j].y - at[i].y);
            if (d < kClearance && std::fabs(at[j].z - at[i].z) > kHeadroom) {
                over = true;
            } else if (d < result.distance) {
                result = {d, at[j].distance, at[i].distance, result.bridges};
            }
            // Each point lies at most `step` from the one before, so the next ones that could come
            // closer than what is known are at least this many points further on.
            const float bound = std::max(result.distance, kClearance);
            i += d > bound ? std::max<size_t>(1, size_t((d - bound) / step)) : 1;
        }
        if (over && !passing) ++result.bridges;
        passing = over;
    }
    return result;
}

}  // namespace sim
