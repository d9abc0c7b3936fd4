/*
 * Builds the stage road from the track file's driveline points and answers lookups by distance
 * from the start. load gives each point the heading of the segment ahead and a curvature from the
 * heading change over its neighbours' span. at finds the segment by binary search and interpolates
 * linearly between its two ends. at assumes at least two points, ordered by rising distance as
 * lower_bound needs.
 */
#include "world/Road.h"

#include <algorithm>
#include <cmath>

#include "world/TrackFile.h"

namespace sim {

namespace {

constexpr float kPi = 3.14159265358979f;

// Brings an angle into [-pi, pi] by whole turns, e.g. 3.5 rad becomes 3.5 - 6.283 = -2.78, so a
// heading step across the atan2 seam counts as the short turn.
float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

}  // namespace

bool Road::load(const std::string& trackFile, std::string& error) {
    // Cleared first so a failed read leaves the road empty rather than holding the previous
    // stage's points.
    points_.clear();
    std::vector<PathPoint> path;
    if (!readDrivelinePath(trackFile, path, error)) return false;
    points_.reserve(path.size());
    // Heading and curvature start at zero and are filled in below; both end points keep curvature
    // 0.
    for (const PathPoint& p : path) points_.push_back({p.distance, p.x, p.y, p.z, 0.f, 0.f});
    // Heading of the segment ahead of each point (the last keeps the one before it).
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        points_[i].heading = std::atan2(points_[i + 1].y - points_[i].y, points_[i + 1].x - points_[i].x);
    if (points_.size() >= 2) points_.back().heading = points_[points_.size() - 2].heading;
    // Curvature at a point: the turn between the segments on either side over their mean length.
    for (size_t i = 1; i + 1 < points_.size(); ++i) {
        // Half the distance between the neighbours, e.g. points at 10, 20 and 34 m give 12 m, so a
        // turn of 0.12 rad gives 0.01 1/m; repeated distances give 0 and leave the curvature at 0.
        const float span = 0.5f * (points_[i + 1].distance - points_[i - 1].distance);
        if (span > 0) points_[i].curvature = wrapAngle(points_[i].heading - points_[i - 1].heading) / span;
    }
    return true;
}

RoadPoint Road::at(float distance) const {
    auto it = std::lower_bound(points_.begin(), points_.end(), distance,
                               [](const RoadPoint& p, float d) { return p.distance < d; });
    // The index is kept in [1, size-1] so a previous point exists: before the first point t clamps
    // to 0, past the last point it clamps to 1.
    const size_t i = std::clamp<size_t>(size_t(it - points_.begin()), 1, points_.size() - 1);
    const RoadPoint &a = points_[i - 1], &b = points_[i];
    const float span = b.distance - a.distance;
    // E.g. a at 100 m, b at 110 m and distance 104 give t = 0.4.
    const float t = span > 0 ? std::clamp((distance - a.distance) / span, 0.f, 1.f) : 0.f;
    auto mix = [t](float u, float v) { return u + (v - u) * t; };
    // The heading moves along the short turn, so 3.1 to -3.1 does not sweep back through zero; the
    // result can fall just outside [-pi, pi].
    return {mix(a.distance, b.distance), mix(a.x, b.x),   mix(a.y, b.y),
            mix(a.z, b.z),               a.heading + wrapAngle(b.heading - a.heading) * t,
            mix(a.curvature, b.curvature)};
}

}  // namespace sim
