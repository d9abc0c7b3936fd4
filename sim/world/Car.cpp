#include "world/Car.h"

#include <algorithm>
#include <cmath>

#include "host/HostMemory.h"
#include "world/Road.h"
#include "world/RoadSpeeds.h"
#include "world/Stage.h"

namespace sim {

using rbr::abi::HostFrame;
using rbr::pacenotes::PaceNoteRecord;

namespace {

constexpr float kTopSpeed = 50.f;      // 180 km/h
constexpr float kFastCap = 45.f;       // the fast profile: flat out, never above 162 km/h
constexpr float kAcceleration = 4.f;   // m/s²
constexpr float kBraking = 8.f;        // m/s²
// Through a bend the demo driver keeps to 8 m/s² sideways: about what a rally car's tyres hold on gravel
// (a friction of 0.8), driven briskly but not on the limit. A hairpin of 10 m is taken at 9 m/s, a
// bend of 100 m at 28 m/s.
constexpr float kLateral = 8.f;
// On a stage without a road (a test's bare track file) it brakes for the calls instead.
constexpr float kCornerLength = 15.f;  // metres past a note still taken at its speed
constexpr float kLookAhead = 400.f;

struct Corner {
    float location;
    float speed;
};

struct Car {
    CarRecord host{};
    std::vector<SpeedAt> road;    // the speeds along the stage's road, when it has one
    std::vector<Corner> corners;  // sorted by location; without a road
    std::vector<HostFrame> frames;
    float location = 0;
    int replayCursor = 0;
    DriverProfile profile = DriverProfile::Demo;
};

Car& car() {
    static Car c;
    return c;
}

void publishFrames() {
    auto& c = car();
    image().frames = c.frames.empty() ? nullptr : c.frames.data();
    image().frameCount = static_cast<int32_t>(c.frames.size());
}

float limitAt(float x) {
    if (car().profile == DriverProfile::Fast) return kFastCap;
    if (!car().road.empty()) return speedAlong(car().road, x, kTopSpeed);
    float limit = kTopSpeed;
    auto& corners = car().corners;
    auto first = std::lower_bound(corners.begin(), corners.end(), x - kCornerLength,
                                  [](const Corner& c, float at) { return c.location < at; });
    for (auto it = first; it != corners.end() && it->location <= x + kLookAhead; ++it) {
        const Corner& corner = *it;
        float distance = std::max(0.f, corner.location - x);
        limit = std::min(limit, std::sqrt(corner.speed * corner.speed + 2 * kBraking * distance));
    }
    return limit;
}

}  // namespace

float cornerSpeed(const PaceNoteRecord& note) {
    uint16_t call = note.type;  // for an extended note the host reads its standard call here
    float speed;
    switch (call) {
        case 0: case 11: speed = 7; break;    // hairpins
        case 1: case 10: speed = 11; break;   // 90
        case 2: case 9: speed = 14; break;    // K
        case 3: case 8: speed = 19; break;    // medium
        case 4: case 7: speed = 27; break;    // fast
        case 5: case 6: speed = 34; break;    // easy
        case 25: case 26: speed = 45; break;  // flat
        case 12: speed = 20; break;           // twisty
        case 17: speed = 12; break;           // ford
        case 18: case 32: speed = 18; break;  // care, caution
        case 14: case 16: case 20: case 27: speed = 30; break;  // narrows, crest, jump, bridge
        case 19: speed = 35; break;           // bump
        default: return 0;
    }
    if (note.flags & (0x4 | 0x80)) speed *= 0.8f;  // tightens
    if (note.flags & 0x400) speed *= 0.9f;         // long
    if (note.flags & 0x2) speed *= 1.1f;           // widens
    return speed;
}

void setDriverProfile(DriverProfile profile) { car().profile = profile; }

void resetCar(const PaceNoteRecord* notes, int count, float start) {
    auto& c = car();
    c.host = {};
    c.host.canReposition = 1;
    c.corners.clear();
    c.road = roadSpeeds(stageRoad(), kLateral, kBraking, kTopSpeed);
    for (int i = 0; c.road.empty() && i < count; ++i) {
        float s = cornerSpeed(notes[i]);
        if (s > 0 && std::isfinite(notes[i].location)) c.corners.push_back({notes[i].location, s});
    }
    std::sort(c.corners.begin(), c.corners.end(), [](auto& a, auto& b) { return a.location < b.location; });
    c.frames.clear();
    c.replayCursor = 0;
    c.location = start;
    c.host.rawPosition = rawFromMetres(start);
    image().car = &c.host;
    publishFrames();
}

void removeCar() {
    image().car = nullptr;
    car().frames.clear();
    publishFrames();
}

float driveFrame() {
    auto& c = car();
    float v = std::isfinite(c.host.speed) && c.host.speed > 0 ? c.host.speed : 0.f;
    v = std::min(v + kAcceleration * kFrameSeconds, limitAt(c.location));
    setCar(c.location + v * kFrameSeconds, v);
    return c.location;
}

float driveFrameByHand(float throttle, float brake) {
    auto& c = car();
    constexpr float kRolling = 0.4f;  // m/s² lost without throttle
    float v = std::isfinite(c.host.speed) && c.host.speed > 0 ? c.host.speed : 0.f;
    v += (kAcceleration * throttle - kBraking * brake - (throttle > 0 ? 0.f : kRolling)) * kFrameSeconds;
    v = std::clamp(v, 0.f, kTopSpeed);
    setCar(c.location + v * kFrameSeconds, v);
    return c.location;
}

void setCar(float location, float speed) {
    auto& c = car();
    c.location = location;
    c.host.rawPosition = rawFromMetres(location);
    c.host.speed = speed;
    c.host.motion = speed > 0 ? 1.f : 0.f;
}

float carLocation() { return car().location; }
float carSpeedNow() { return car().host.speed; }

void recordFrame(float stageTime) {
    auto& c = car();
    HostFrame f{};
    f.location = c.location;
    f.rest[0] = c.host.speed;
    f.rest[1] = stageTime;
    c.frames.push_back(f);
    publishFrames();
}

const std::vector<HostFrame>& frames() { return car().frames; }

float carSpeed(rbr::abi::HostStage*) { return image().car ? image().car->speed : 0.f; }

void placeCar(float position) {
    auto& c = car();
    if (!std::isfinite(position) || c.frames.empty()) return;
    float p = std::clamp(position, 0.f, static_cast<float>(c.frames.size() - 1));
    size_t i = static_cast<size_t>(p);
    size_t j = std::min(i + 1, c.frames.size() - 1);
    float t = p - i;
    setCar(c.frames[i].location * (1 - t) + c.frames[j].location * t, 0.f);
}

int32_t replayStep() {
    auto& c = car();
    if (c.replayCursor + 1 >= static_cast<int>(c.frames.size())) return 1;
    ++c.replayCursor;
    auto& f = c.frames[c.replayCursor];
    setCar(f.location, f.rest[0]);
    return c.replayCursor + 1 >= static_cast<int>(c.frames.size()) ? 1 : 0;
}

void replayRestart() {
    auto& c = car();
    c.replayCursor = 0;
    if (!c.frames.empty()) setCar(c.frames[0].location, c.frames[0].rest[0]);
}

void replaySeekEnd() {}

int replayCursor() { return car().replayCursor; }

}  // namespace sim
