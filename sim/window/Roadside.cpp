#include "window/Roadside.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "window/Font.h"
#include "window/GameWindow.h"
#include "window/ViewMode.h"

namespace sim {

namespace {

constexpr float kPostEvery = 100.f, kPostsAhead = 400.f;  // metres
constexpr float kBeside = Road::kWidth / 2 + 2.4f;        // from the road's centre to a board or post
constexpr float kLetterHeight = 0.9f;                     // metres: a board's text
constexpr float kBoardStand = 1.4f, kPostHeight = 1.2f;   // metres
constexpr float kApproach = 6.f;                          // metres

// Where something beside the road at `distance` stands on the window: its foot and pixels per metre there.
// False when it is not in front of the camera or far outside the window.
bool placeBeside(const ChaseCamera& camera, const Road& road, float distance, bool left, float& x, float& y,
                 float& perMetre) {
    // Its side as the driver comes up to it: a road drawn as a polyline turns at the very point of a note.
    const RoadSpot at = roadSpot(road, distance), before = roadSpot(road, distance - kApproach);
    const float dx = at.x - before.x, dy = at.y - before.y;
    const float heading = std::hypot(dx, dy) > 1.f ? std::atan2(dy, dx) : at.heading;
    const float side = left ? -kBeside : kBeside;
    const EyePoint e = camera.toEye(at.x - std::sin(heading) * side, at.y + std::cos(heading) * side, at.z);
    if (e.z < 2.f || !camera.toScreen(e, x, y)) return false;
    perMetre = camera.pixelsPerMetre(e.z);
    const float w = float(windowWidth());
    return x > -w && x < 2 * w;
}

void drawBoard(float x, float y, float perMetre, const std::string& call) {
    const float scale = std::min(kLetterHeight * perMetre / 7.f, 4.f);
    const bool legible = scale >= 0.75f;
    const float pad = std::max(2 * scale, 1.f);
    const float w = (legible ? textWidth(scale, call) : 0.6f * perMetre * float(call.size())) + 2 * pad;
    const float h = 7 * std::max(scale, 0.3f) + 2 * pad;
    const float bottom = y - kBoardStand * perMetre, stand = std::max(0.12f * perMetre, 1.f);
    glColor4f(0.25f, 0.22f, 0.2f, 1.f);
    fillRect(x - stand / 2, bottom, stand, y - bottom);
    glColor4f(0.1f, 0.1f, 0.1f, 1.f);
    fillRect(x - w / 2 - 1, bottom - h - 1, w + 2, h + 2);
    glColor4f(1.f, 0.85f, 0.2f, 1.f);
    fillRect(x - w / 2, bottom - h, w, h);
    if (!legible) return;
    glColor4f(0.08f, 0.08f, 0.08f, 1.f);
    drawText(x - w / 2 + pad, bottom - h + pad, scale, call);
}

void drawPost(float x, float y, float perMetre, const std::string& distance) {
    const float w = std::max(0.2f * perMetre, 1.f), h = kPostHeight * perMetre;
    glColor4f(0.95f, 0.95f, 0.95f, 1.f);
    fillRect(x - w / 2, y - h, w, h);
    glColor4f(0.8f, 0.1f, 0.1f, 1.f);
    fillRect(x - w / 2, y - h, w, h * 0.25f);
    const float scale = std::min(0.5f * perMetre / 7.f, 3.f);
    if (scale < 0.75f) return;
    glColor4f(1.f, 1.f, 1.f, 1.f);
    drawText(x - textWidth(scale, distance) / 2, y - h - 9 * scale, scale, distance);
}

}  // namespace

void drawRoadside(const ChaseCamera& camera, const Road& road, float location, const NextNote* notes, int count) {
    std::vector<RoadsideLabel>& labels = roadsideLabels();
    if (road.empty()) return;
    const float end = road.points().back().distance;
    float x = 0, y = 0, perMetre = 0;
    // Farthest first, so that a nearer one covers it.
    const float lastPost = std::floor(std::min(location + kPostsAhead, end) / kPostEvery) * kPostEvery;
    for (float at = lastPost; at > location; at -= kPostEvery) {
        if (!placeBeside(camera, road, at, false, x, y, perMetre)) continue;
        labels.push_back({RoadsideLabel::Kind::Post, at, std::to_string(int(at)), false, x, y});
        drawPost(x, y, perMetre, labels.back().text);
    }
    for (int i = count - 1; i >= 0; --i) {
        const NextNote& n = notes[i];
        if (!placeBeside(camera, road, n.location, n.leftSide, x, y, perMetre)) continue;
        labels.push_back({RoadsideLabel::Kind::Board, n.location, n.name, n.leftSide, x, y});
        drawBoard(x, y, perMetre, n.name);
    }
}

}  // namespace sim
