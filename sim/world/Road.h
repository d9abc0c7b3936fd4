#pragma once
// The stage's road as the simulator drives and draws it: the "Driveline" points of the track file,
// with the heading and curvature between them, looked up by the distance from the start.
//
// Seen from above, x and y are the file's; a left call turns the heading down (toward -y from +x),
// a right call up, so a right-hand bend has a positive curvature.
#include <string>
#include <vector>

namespace sim {

struct RoadPoint {
    float distance;   // metres from the start along the road
    float x, y, z;    // metres
    float heading;    // radians, atan2 of the direction in x, y
    float curvature;  // 1/m, positive to the right
};

class Road {
public:
    // The width the simulator draws and checks clearances with (metres).
    static constexpr float kWidth = 9.f;

    // False with a message when the file has no driveline points.
    bool load(const std::string& trackFile, std::string& error);
    void clear() { points_.clear(); }
    bool empty() const { return points_.size() < 2; }
    const std::vector<RoadPoint>& points() const { return points_; }
    // The road at a distance: interpolated between points, clamped to the ends. Needs two points.
    RoadPoint at(float distance) const;

private:
    std::vector<RoadPoint> points_;
};

// The loaded stage's road, read again when another track file is loaded; empty without a stage.
const Road& stageRoad();

}  // namespace sim
