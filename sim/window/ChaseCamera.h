#pragma once
// The chase view's camera: behind and above the car along its heading, looking a little ahead of it, and
// the projection of the stage's points to its eye space and the window.
#include "world/Road.h"

namespace sim {

// Eye space: x to the right, y up, z the depth in front of the camera (metres).
struct EyePoint {
    float x, y, z;
};

class ChaseCamera {
public:
    static constexpr float kNear = 0.5f, kFar = 900.f;  // metres

    // Without a road the car stands at the origin heading along +x.
    ChaseCamera(const Road& road, float location, int width, int height);

    EyePoint toEye(float x, float y, float z) const;
    // False when the point is not in front of the camera.
    bool toScreen(const EyePoint& e, float& sx, float& sy) const;
    // Window pixels per metre at a depth.
    float pixelsPerMetre(float depth) const { return focal_ / depth; }
    // Sets GL's projection for eye-space vertices (glVertex3f(x, y, -z)).
    void applyProjection() const;

    float yaw() const { return yaw_; }
    float focal() const { return focal_; }
    float centreX() const { return cx_; }
    // The horizon's row on the window (may lie outside it).
    float horizonY() const;

private:
    float ex_ = 0, ey_ = 0, ez_ = 0;
    float yaw_ = 0, pitch_ = 0, cosYaw_ = 1, sinYaw_ = 0, cosPitch_ = 1, sinPitch_ = 0;
    float focal_ = 1, cx_ = 0, cy_ = 0, aspect_ = 1;
};

// The road's centre at a distance, carried on straight beyond its ends (the camera behind the start).
struct RoadSpot {
    float x, y, z, heading;
};
RoadSpot roadSpot(const Road& road, float distance);
// The car's heading on the road at a distance (radians, as RoadPoint's).
float carHeading(const Road& road, float distance);

}  // namespace sim
