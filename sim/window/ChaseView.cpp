#include "window/ChaseView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "window/ChaseCamera.h"
#include "window/GameWindow.h"
#include "window/Roadside.h"

namespace sim {

namespace {

constexpr float kPi = 3.14159265f;
// Metres of road drawn: from just below the view's lower edge (the camera is 11 m behind the car) ahead.
constexpr float kRoadAhead = 400.f, kRoadBehind = 8.f;
// Metres between the road's samples: fine near the car, coarser far away, where a step is a few pixels.
constexpr float kStep = 2.f, kStepGrowth = 0.04f;
constexpr int kSamples = int((kRoadAhead + kRoadBehind) / kStep) + 2;
constexpr float kVerge = 1.2f;  // gravel on either side of the road (metres)
constexpr float kBand = 10.f;   // the surface's shade changes every kBand metres, so speed shows
constexpr float kHazeDepth = 700.f;

struct Colour {
    float r, g, b;
};
constexpr Colour kHaze{0.70f, 0.76f, 0.80f};

struct Sample {
    float distance;
    RoadSpot centre;
    float rightX, rightY;  // unit vector to the right of the road
};

// Far things fade toward the sky's colour near the horizon.
void vertex(const ChaseCamera& camera, Colour c, float x, float y, float z) {
    const EyePoint e = camera.toEye(x, y, z);
    const float haze = std::clamp(e.z / kHazeDepth, 0.f, 0.75f);
    glColor4f(c.r + (kHaze.r - c.r) * haze, c.g + (kHaze.g - c.g) * haze, c.b + (kHaze.b - c.b) * haze, 1.f);
    glVertex3f(e.x, e.y, -e.z);
}

void drawSky(const ChaseCamera& camera) {
    const float w = float(windowWidth()), horizon = std::clamp(camera.horizonY(), 0.f, float(windowHeight()));
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    glColor4f(0.30f, 0.48f, 0.72f, 1.f);
    glVertex2f(0, 0);
    glVertex2f(w, 0);
    glColor4f(kHaze.r, kHaze.g, kHaze.b, 1.f);
    glVertex2f(w, horizon);
    glVertex2f(0, horizon);
    glEnd();
    glShadeModel(GL_FLAT);
    // A forest on the horizon, fixed to the compass so that it turns with the car.
    constexpr int kStands = 90;
    const float halfView = std::atan(camera.centreX() / camera.focal()) + 0.1f;
    glBegin(GL_QUADS);
    glColor4f(0.16f, 0.25f, 0.17f, 1.f);
    for (int i = 0; i < kStands; ++i) {
        const float azimuth = std::remainder(2 * kPi * float(i) / kStands - camera.yaw(), 2 * kPi);
        if (std::fabs(azimuth) > halfView) continue;
        const float next = azimuth + 2 * kPi / kStands;
        const float x0 = camera.centreX() + std::tan(azimuth) * camera.focal();
        const float x1 = camera.centreX() + std::tan(std::min(next, 1.5f)) * camera.focal();
        const float height = camera.focal() * (0.012f + 0.01f * float((i * 37) % 7) / 6.f);
        glVertex2f(x0, horizon - height);
        glVertex2f(x1, horizon - height);
        glVertex2f(x1, horizon + 1);
        glVertex2f(x0, horizon + 1);
    }
    glEnd();
}

// The road's centre from kRoadBehind to kRoadAhead (or the road's end).
int sampleRoad(const Road& road, float location, Sample (&samples)[kSamples]) {
    const float end = std::min(location + kRoadAhead, road.points().back().distance);
    int n = 0;
    for (float d = location - kRoadBehind; d <= end && n < kSamples;
         d += kStep + std::max(d - location, 0.f) * kStepGrowth)
        samples[n++] = {d, roadSpot(road, d), 0.f, 0.f};
    float rightX = 0, rightY = 1;
    for (int i = 0; i < n; ++i) {
        const RoadSpot &a = samples[i ? i - 1 : 0].centre, &b = samples[i + 1 < n ? i + 1 : i].centre;
        const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        // Repeated points keep the last direction.
        if (length > 1e-3f) rightX = -dy / length, rightY = dx / length;
        samples[i].rightX = rightX, samples[i].rightY = rightY;
    }
    return n;
}

// The strip between two offsets to the right of the centre (negative: to the left) from one sample to the next.
void quad(const ChaseCamera& camera, Colour c, const Sample& a, const Sample& b, float from, float to) {
    vertex(camera, c, a.centre.x + a.rightX * from, a.centre.y + a.rightY * from, a.centre.z);
    vertex(camera, c, b.centre.x + b.rightX * from, b.centre.y + b.rightY * from, b.centre.z);
    vertex(camera, c, b.centre.x + b.rightX * to, b.centre.y + b.rightY * to, b.centre.z);
    vertex(camera, c, a.centre.x + a.rightX * to, a.centre.y + a.rightY * to, a.centre.z);
}

// Far to near, so that a nearer stretch covers a farther one wherever the road passes in front of itself.
void drawRoad(const ChaseCamera& camera, const Road& road, float location) {
    static Sample samples[kSamples];
    const int n = sampleRoad(road, location, samples);
    constexpr Colour kGravel{0.58f, 0.50f, 0.37f}, kLight{0.45f, 0.43f, 0.40f}, kDark{0.40f, 0.38f, 0.35f},
                     kEven{0.425f, 0.405f, 0.375f};
    // Each pixel filled once: on Mesa's software renderer the fill is most of the frame's cost.
    glBegin(GL_QUADS);
    for (int i = n - 2; i >= 0; --i) {
        // The shade's bands only where the samples are closer than a band.
        const bool banded = samples[i + 1].distance - samples[i].distance < kBand;
        const bool light = int(std::floor(samples[i].distance / kBand)) % 2 == 0;
        const Colour surface = !banded ? kEven : light ? kLight : kDark;
        quad(camera, kGravel, samples[i], samples[i + 1], -Road::kWidth / 2 - kVerge, -Road::kWidth / 2);
        quad(camera, surface, samples[i], samples[i + 1], -Road::kWidth / 2, Road::kWidth / 2);
        quad(camera, kGravel, samples[i], samples[i + 1], Road::kWidth / 2, Road::kWidth / 2 + kVerge);
    }
    glEnd();
}

// A box from z0 to z1 over the car's footprint, its faces shaded by the way they face.
void drawBox(const ChaseCamera& camera, const RoadSpot& at, float length, float width, float z0, float z1,
             Colour c) {
    const float fx = std::cos(at.heading), fy = std::sin(at.heading), rx = -fy, ry = fx;
    float cx[4], cy[4];  // rear left, rear right, front right, front left
    for (int k = 0; k < 4; ++k) {
        const float along = (k == 0 || k == 1 ? -0.5f : 0.5f) * length;
        const float across = (k == 0 || k == 3 ? -0.5f : 0.5f) * width;
        cx[k] = at.x + fx * along + rx * across;
        cy[k] = at.y + fy * along + ry * across;
    }
    auto face = [&](int a, int b, float shade) {
        const Colour s{c.r * shade, c.g * shade, c.b * shade};
        vertex(camera, s, cx[a], cy[a], at.z + z0);
        vertex(camera, s, cx[b], cy[b], at.z + z0);
        vertex(camera, s, cx[b], cy[b], at.z + z1);
        vertex(camera, s, cx[a], cy[a], at.z + z1);
    };
    // The top first: from above and behind the rear covers the top's near edge, never the other way.
    for (int k : {0, 1, 2, 3}) vertex(camera, c, cx[k], cy[k], at.z + z1);
    face(0, 1, 0.7f);
}

void drawCar(const ChaseCamera& camera, const Road& road, float location) {
    RoadSpot at = roadSpot(road, location);
    at.heading = carHeading(road, location);
    glBegin(GL_QUADS);
    drawBox(camera, at, 4.1f, 1.8f, 0.2f, 0.85f, {0.85f, 0.12f, 0.10f});
    drawBox(camera, at, 2.2f, 1.5f, 0.85f, 1.35f, {0.25f, 0.28f, 0.32f});
    glEnd();
}

}  // namespace

void drawChaseView(const Road& road, float location, const NextNote* notes, int count) {
    const ChaseCamera camera(road, location, windowWidth(), windowHeight());
    glDisable(GL_BLEND);  // all opaque up to the roadside
    drawSky(camera);      // and then a colour per quad: the haze steps every few metres, unseen
    camera.applyProjection();
    if (!road.empty()) drawRoad(camera, road, location);
    drawCar(camera, road, location);
    setPixelProjection();
    drawRoadside(camera, road, location, notes, count);
}

}  // namespace sim
