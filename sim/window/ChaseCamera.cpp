#include "window/ChaseCamera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr float kFovY = 50.f * 3.14159265f / 180.f;
constexpr float kBehind = 11.f, kHeight = 4.2f;      // the camera behind the car and above it
// The car's heading is the road's direction over this many metres either side of it: smooth through the
// corner of a road drawn as a polyline.
constexpr float kHeadingSpan = 6.f;
constexpr float kLookAhead = 8.f, kLookHeight = 1.f;  // the point it looks at, ahead of the car
constexpr float kMinPitch = -0.3f, kMaxPitch = 0.8f;  // radians down; a crest or dip does not tip it over

}  // namespace

RoadSpot roadSpot(const Road& road, float distance) {
    if (road.empty()) return {distance, 0.f, 0.f, 0.f};
    const float first = road.points().front().distance, last = road.points().back().distance;
    const RoadPoint p = road.at(distance);
    const float beyond = distance < first ? distance - first : distance > last ? distance - last : 0.f;
    return {p.x + std::cos(p.heading) * beyond, p.y + std::sin(p.heading) * beyond, p.z, p.heading};
}

float carHeading(const Road& road, float location) {
    const RoadSpot a = roadSpot(road, location - kHeadingSpan), b = roadSpot(road, location + kHeadingSpan);
    return std::hypot(b.x - a.x, b.y - a.y) > 1.f ? std::atan2(b.y - a.y, b.x - a.x) : roadSpot(road, location).heading;
}

ChaseCamera::ChaseCamera(const Road& road, float location, int width, int height) {
    const RoadSpot car = roadSpot(road, location), look = roadSpot(road, location + kLookAhead);
    yaw_ = carHeading(road, location);
    cosYaw_ = std::cos(yaw_), sinYaw_ = std::sin(yaw_);
    ex_ = car.x - cosYaw_ * kBehind, ey_ = car.y - sinYaw_ * kBehind, ez_ = car.z + kHeight;
    // Up or down with the road ahead, within limits.
    pitch_ = std::clamp(std::atan2(ez_ - (look.z + kLookHeight), kBehind + kLookAhead), kMinPitch, kMaxPitch);
    cosPitch_ = std::cos(pitch_), sinPitch_ = std::sin(pitch_);
    focal_ = float(height) / 2.f / std::tan(kFovY / 2);
    cx_ = float(width) / 2.f, cy_ = float(height) / 2.f;
    aspect_ = float(width) / float(std::max(height, 1));
}

EyePoint ChaseCamera::toEye(float x, float y, float z) const {
    const float dx = x - ex_, dy = y - ey_, dz = z - ez_;
    // A right turn turns the heading toward +y: the right of the heading is +90 degrees.
    const float along = dx * cosYaw_ + dy * sinYaw_, across = -dx * sinYaw_ + dy * cosYaw_;
    return {across, dz * cosPitch_ + along * sinPitch_, along * cosPitch_ - dz * sinPitch_};
}

bool ChaseCamera::toScreen(const EyePoint& e, float& sx, float& sy) const {
    if (e.z < kNear) return false;
    sx = cx_ + e.x / e.z * focal_;
    sy = cy_ - e.y / e.z * focal_;
    return true;
}

float ChaseCamera::horizonY() const { return cy_ - std::tan(pitch_) * focal_; }

void ChaseCamera::applyProjection() const {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double top = kNear * std::tan(kFovY / 2);
    glFrustum(-top * aspect_, top * aspect_, -top, top, kNear, kFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace sim
