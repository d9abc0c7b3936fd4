#include "tools/trackgen/StageRoad.h"

#include <algorithm>
#include <cmath>

#include "tools/trackgen/Random.h"
#include "tools/trackgen/RoadPlan.h"

namespace korvane::tools {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kStandardCall = 0x4000;

// The height a hazard gives the road around it: a raised-cosine hump (or hollow) of `height` metres
// centred `ahead` metres past its note, `half` metres to either side.
struct Shape {
    uint16_t id;
    bool extended;
    double height, ahead, half;
};
const Shape kShapes[] = {
    {16, false, 3.0, 10, 30},   // OVERCREST
    {203, true, 3.0, 10, 30},   // CREST
    {20, false, 1.8, 8, 10},    // JUMP: short and sharp, the car takes off
    {201, true, 2.2, 8, 12},    // OVERJUMP
    {19, false, 0.5, 5, 4},     // BUMP
    {205, true, -1.5, 8, 12},   // DIP
    {17, false, -2.5, 15, 25},  // FORD: down to the water and up again
};
constexpr uint16_t kBridge = 27;
constexpr double kDeck = 30;          // a bridge note's deck: level, from the note on
constexpr double kOverHeight = 8;     // a bridge over the road, above the part below
constexpr double kRamp = 80;          // its approaches: about 10 % up and down

double bump(double s, double centre, double half) {
    const double d = std::fabs(s - centre);
    return d >= half ? 0 : 0.5 * (1 + std::cos(kPi * d / half));
}

std::vector<double> heights(uint32_t seed, const RoadPlan& plan, const std::vector<rbr::pacenotes::PaceNoteRecord>& notes) {
    Random random(seed ^ 0x2E1EF00Du);
    const double a = random.unit() * 2 * kPi, b = random.unit() * 2 * kPi, c = random.unit() * 2 * kPi;
    std::vector<double> z;
    for (const PlanPoint& p : plan.points)
        z.push_back(100 + 10 * std::sin(2 * kPi * p.s / 2000 + a) + 4 * std::sin(2 * kPi * p.s / 700 + b) +
                    1.5 * std::sin(2 * kPi * p.s / 250 + c));
    auto index = [&](double s) { return std::clamp<long>(std::lround(s / kPointSpacing), 0, long(z.size()) - 1); };
    for (const auto& note : notes) {
        if (!std::isfinite(note.location)) continue;
        const bool extended = note.flags & kStandardCall;
        const uint16_t id = extended ? uint16_t((note.flags >> 19) & 0xFFF) : note.type;
        for (const Shape& shape : kShapes) {
            if (shape.id != id || shape.extended != extended) continue;
            const double centre = note.location + shape.ahead;
            for (long i = index(centre - shape.half); i <= index(centre + shape.half); ++i)
                z[size_t(i)] += shape.height * bump(plan.points[size_t(i)].s, centre, shape.half);
        }
        if (!extended && id == kBridge) {
            const long from = index(note.location), to = index(note.location + kDeck);
            for (long i = from + 1; i < to; ++i) z[size_t(i)] = z[size_t(from)] + (z[size_t(to)] - z[size_t(from)]) * (i - from) / double(to - from);
        }
    }
    return z;
}

// Lifts the later part over each run of crossings, with approaches; returns where each deck is highest.
// A run ends where the road comes over a part of that run itself (a loop over its own bridge), so the
// next deck climbs above this one; no approach starts before a part some deck passes over, so no part
// under a deck is lifted after it.
std::vector<float> raiseBridges(const RoadPlan& plan, std::vector<double>& z) {
    std::vector<float> tops;
    auto crossings = plan.crossings;
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) { return x.later < y.later; });
    const size_t ramp = size_t(kRamp / kPointSpacing), margin = size_t(10 / kPointSpacing);
    size_t under = 0;  // one past the last point some deck passes over
    for (size_t k = 0; k < crossings.size();) {
        const size_t first = crossings[k].later;
        size_t last = first;
        double deck = 0;
        for (; k < crossings.size() && crossings[k].later <= last + margin &&
               (last == first || crossings[k].earlier + margin < first);
             ++k) {
            last = crossings[k].later;
            deck = std::max(deck, z[crossings[k].earlier] + kOverHeight);
            under = std::max(under, crossings[k].earlier + 1);
        }
        const size_t from = std::max(first > margin ? first - margin : 0, under), to = std::min(last + margin, z.size() - 1);
        const size_t start = std::max(from > ramp ? from - ramp : 0, under);
        for (size_t i = start; i <= std::min(to + ramp, z.size() - 1); ++i) {
            const double away = i < from ? double(from - i) / double(from - start + 1)
                                         : i > to ? double(i - to) / double(ramp) : 0;
            const double weight = 0.5 * (1 + std::cos(kPi * std::min(away, 1.0)));
            z[i] = std::max(z[i], z[i] + (deck - z[i]) * weight);
        }
        tops.push_back(float(plan.points[(from + to) / 2].s));
    }
    return tops;
}

}  // namespace

StageRoad buildRoad(uint32_t seed, float end, const std::vector<rbr::pacenotes::PaceNoteRecord>& notes) {
    const RoadPlan plan = planRoad(seed, end, notes);
    std::vector<double> z = heights(seed, plan, notes);
    StageRoad road;
    road.bridges = raiseBridges(plan, z);
    for (size_t i = 0; i < plan.points.size(); ++i)
        road.points.push_back({float(plan.points[i].s), float(plan.points[i].x), float(plan.points[i].y), float(z[i])});
    return road;
}

}  // namespace korvane::tools
