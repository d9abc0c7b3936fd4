#include "tools/trackgen/RoadPlan.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "tools/trackgen/CornerTable.h"
#include "tools/trackgen/Random.h"

namespace korvane::tools {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = 0.5;          // integration step, metres
constexpr double kBetweenArcs = 6.0;   // straight between two turns, so each reads as a turn of its own
constexpr double kDelays[] = {0, 5, 12};  // how far past its note a turn may start when there is room
constexpr int kAngles = 3, kRadii = 2;
// The search goes back at most this many turns, and gives up after this many tries since it last got
// further; then the turn with the fewest points too close is taken and those points become a bridge.
constexpr size_t kBackDepth = 12;
constexpr int kBudget = 20000;
constexpr double kCrowdWeight = 0.08;  // per point in the way, against radians off the heading

double wrap(double a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

struct Pose {
    double s, x, y, heading;
};

struct Turn {
    double at;
    Corner corner;
};

struct Candidate {
    double angle;   // signed, radians: positive to the right
    double radius;
    double delay;
    double score;
};

// The planned points by 18 m cells, so a new point is checked against its neighbours only.
class PointGrid {
public:
    void add(const PlanPoint& p, uint32_t index) {
        cells_[key(cell(p.x), cell(p.y))].push_back(index);
        ++areas_[key(area(p.x), area(p.y))];
    }
    // Points leave in the reverse order of their coming, so each is the last of its cell.
    void removeLast(const PlanPoint& p) {
        cells_[key(cell(p.x), cell(p.y))].pop_back();
        --areas_[key(area(p.x), area(p.y))];
    }
    // How much road there is already in the 50 m square around a place.
    int crowd(double x, double y) const {
        auto it = areas_.find(key(area(x), area(y)));
        return it == areas_.end() ? 0 : it->second;
    }
    template <class Visit>
    void around(double x, double y, Visit visit) const {
        const int64_t cx = cell(x), cy = cell(y);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto it = cells_.find(key(cx + dx, cy + dy));
                if (it == cells_.end()) continue;
                for (uint32_t index : it->second)
                    if (!visit(index)) return;
            }
    }

private:
    static int64_t cell(double v) { return int64_t(std::floor(v / kClearance)); }
    static int64_t area(double v) { return int64_t(std::floor(v / 50.0)); }
    // Unsigned: cells west and south of the start are negative, and shifting those left is undefined.
    static int64_t key(int64_t cx, int64_t cy) {
        return int64_t((uint64_t(cx) << 32) ^ (uint64_t(cy) & 0xFFFFFFFFu));
    }
    std::unordered_map<int64_t, std::vector<uint32_t>> cells_;
    std::unordered_map<int64_t, int> areas_;
};

class Planner {
public:
    Planner(uint32_t seed, double end, std::vector<Turn> turns)
        : random_(seed ^ 0x5A17C0DEu), end_(end), turns_(std::move(turns)) {
        phase_ = random_.between(0, float(2 * kPi));
        emit(PlanPoint{0, 0, 0});
    }
    RoadPlan run();

private:
    struct Level {
        std::vector<Candidate> order;
        size_t next;
        Pose before;
        size_t points, crossings;
    };

    double target(double s) const { return 0.8 * std::sin(2 * kPi * s / 5000.0 + phase_); }
    // The road already lying along a heading from here, nearer parts counting more.
    double crowdAhead(double heading) const {
        double sum = 0;
        for (double d = 40; d <= 400; d += 40)
            sum += grid_.crowd(pose_.x + d * std::cos(heading), pose_.y + d * std::sin(heading)) * (40 / d);
        return sum;
    }
    double nextAt(size_t i) const { return i + 1 < turns_.size() ? std::max(turns_[i + 1].at, 0.0) : end_; }
    std::vector<Candidate> candidates(size_t i);
    int lay(size_t i, const Candidate& c, bool collect);
    bool advance(double length, double k0, double k1, bool collect, int& conflicts);
    bool emit(const PlanPoint& p, bool collect = true);
    void undo(const Level& level);
    void force(size_t i, Level& level);

    Random random_;
    double end_, phase_ = 0;
    std::vector<Turn> turns_;
    Pose pose_{0, 0, 0, 0};
    RoadPlan plan_;
    PointGrid grid_;
};

std::vector<Candidate> Planner::candidates(size_t i) {
    const Turn& turn = turns_[i];
    const CornerRange& range = *turn.corner.range;
    const double preferred = random_.between(range.radiusLow, range.radiusHigh);
    std::vector<Candidate> out;
    for (int a = 0; a < kAngles; ++a) {
        const double degrees = range.angleLow + (range.angleHigh - range.angleLow) * a / (kAngles - 1);
        const double angle = turn.corner.direction * degrees * kPi / 180.0;
        for (int r = 0; r < kRadii; ++r) {
            const double radius = range.radiusLow + (range.radiusHigh - range.radiusLow) * r / (kRadii - 1);
            for (double delay : kDelays) {
                const double begin = std::max(turn.at, pose_.s) + delay;
                if (delay > 0 && begin + std::fabs(angle) * radius + 12 + kBetweenArcs > nextAt(i)) continue;
                // Towards the heading the stage meanders along and away from the road already there; the
                // radius near this turn's own, at its note.
                const double score = std::fabs(wrap(pose_.heading + angle - target(begin))) +
                                     kCrowdWeight * crowdAhead(pose_.heading + angle) +
                                     0.05 * std::fabs(radius - preferred) / (range.radiusHigh - range.radiusLow) +
                                     0.05 * delay / kDelays[2] + 0.03 * random_.unit();
                out.push_back({angle, radius, delay, score});
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    return out;
}

// Lays turn i from the road's end: the straight to its start, the turn, the straight to the next note.
// Returns the points too close to earlier parts (without `collect`, stops at the first).
int Planner::lay(size_t i, const Candidate& c, bool collect) {
    int conflicts = 0;
    const double begin = std::max(turns_[i].at, pose_.s) + c.delay;
    const double radius = c.radius, sweep = std::fabs(c.angle);
    const double transition = std::min(std::clamp(0.3 * radius, 4.0, 12.0), 0.5 * sweep * radius);
    const double k = (c.angle > 0 ? 1 : -1) / radius;
    // Each transition turns by half its length over the radius; the arc turns by the rest.
    const double arc = (sweep - transition / radius) * radius;
    if (!advance(begin - pose_.s, 0, 0, collect, conflicts) || !advance(transition, 0, k, collect, conflicts) ||
        !advance(arc, k, k, collect, conflicts) || !advance(transition, k, 0, collect, conflicts))
        return conflicts;
    const double stop = i + 1 < turns_.size() ? std::max(nextAt(i), pose_.s + kBetweenArcs) : std::max(end_, pose_.s);
    advance(stop - pose_.s, 0, 0, collect, conflicts);
    return conflicts;
}

// Integrates the pose along a stretch whose curvature runs linearly from k0 to k1, emitting a point at
// each multiple of the spacing. False at the first point too close, unless collecting.
bool Planner::advance(double length, double k0, double k1, bool collect, int& conflicts) {
    double done = 0;
    while (length - done > 1e-9) {
        const double grid = (std::floor(pose_.s / kPointSpacing + 1e-9) + 1) * kPointSpacing;
        const double step = std::min({kStep, length - done, grid - pose_.s});
        const double ka = k0 + (k1 - k0) * done / length, kb = k0 + (k1 - k0) * (done + step) / length;
        const double middle = pose_.heading + ka * step / 2 + (kb - ka) * step / 8;
        pose_.x += step * std::cos(middle);
        pose_.y += step * std::sin(middle);
        pose_.heading = wrap(pose_.heading + (ka + kb) / 2 * step);
        pose_.s += step;
        done += step;
        if (grid - pose_.s < 1e-9) {
            pose_.s = grid;
            if (!emit(PlanPoint{grid, pose_.x, pose_.y}, collect)) {
                ++conflicts;
                if (!collect) return false;
            }
        }
    }
    return true;
}

// Adds a point; false when it comes too close to a part more than kNear before it (recorded as a
// crossing when collecting, the point kept either way).
bool Planner::emit(const PlanPoint& p, bool collect) {
    bool clear = true;
    grid_.around(p.x, p.y, [&](uint32_t index) {
        const PlanPoint& q = plan_.points[index];
        const double apart = p.s - q.s;
        if (apart <= kNear || std::hypot(p.x - q.x, p.y - q.y) >= (apart > sim::kPartsApart ? kClearance : kNearClearance))
            return true;
        clear = false;
        if (collect) plan_.crossings.push_back({plan_.points.size(), index});
        return collect;
    });
    grid_.add(p, uint32_t(plan_.points.size()));
    plan_.points.push_back(p);
    return clear;
}

void Planner::undo(const Level& level) {
    while (plan_.points.size() > level.points) {
        grid_.removeLast(plan_.points.back());
        plan_.points.pop_back();
    }
    plan_.crossings.resize(level.crossings);
    pose_ = level.before;
}

// No way round within reach: the candidate with the fewest points too close, which then pass over.
void Planner::force(size_t i, Level& level) {
    size_t best = 0;
    int fewest = -1;
    for (size_t c = 0; c < level.order.size(); ++c) {
        const int conflicts = lay(i, level.order[c], true);
        undo(level);
        if (fewest < 0 || conflicts < fewest) fewest = conflicts, best = c;
    }
    lay(i, level.order[best], true);
    level.next = level.order.size();
}

RoadPlan Planner::run() {
    std::vector<Level> levels;
    size_t i = 0, frontier = 0, floor = 0, forceUntil = 0;
    bool forcing = false;
    int spent = 0;
    while (i < turns_.size()) {
        if (levels.size() == i) levels.push_back({candidates(i), 0, pose_, plan_.points.size(), plan_.crossings.size()});
        Level& level = levels[i];
        bool placed = false;
        while (!placed && level.next < level.order.size()) {
            ++spent;
            placed = lay(i, level.order[level.next++], false) == 0;
            if (!placed) undo(level);
        }
        if (!placed) {
            const bool stuck = (forcing && i <= forceUntil) || spent > kBudget || i <= floor || i + kBackDepth <= frontier;
            if (!stuck) {
                levels.pop_back();
                --i;
                undo(levels[i]);
                continue;
            }
            forcing = true;
            forceUntil = std::max(forceUntil, frontier);
            force(i, level);
            floor = i + 1;
        }
        if (++i > frontier) frontier = i, spent = 0;
    }
    if (turns_.empty()) {
        int conflicts = 0;
        advance(end_, 0, 0, true, conflicts);
    }
    return std::move(plan_);
}

}  // namespace

RoadPlan planRoad(uint32_t seed, double end, const std::vector<rbr::pacenotes::PaceNoteRecord>& notes) {
    std::vector<Turn> turns;
    for (const auto& note : notes) {
        const Corner corner = cornerOf(note);
        if (corner.range && std::isfinite(note.location) && note.location >= 0 && note.location < end)
            turns.push_back({note.location, corner});
    }
    std::stable_sort(turns.begin(), turns.end(), [](const Turn& a, const Turn& b) { return a.at < b.at; });
    return Planner(seed, end, std::move(turns)).run();
}

}  // namespace korvane::tools
