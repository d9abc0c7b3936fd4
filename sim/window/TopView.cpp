/*
 * Draws the stage from above, centred on the car with its heading pointing up. The car's road
 * point sets a View, which maps every world point to the screen. The road is drawn as a quad strip
 * with a fixed width, then the car triangle, then a marker and name at each note.
 */
#include "window/TopView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "window/Font.h"
#include "window/GameWindow.h"

namespace sim {

namespace {

// One scale for the whole view, unlike drawMap, which fits the scale to the stage.
constexpr float kPixelsPerMetre = 1.2f;

struct Point {
    float x, y;
};

// World to screen around the car, its heading pointing up.
struct View {
    Point car;
    float cosH, sinH, cx, cy;
    // For example, with heading 0, a point 10 m ahead along +x gives along 10 and ends 12 pixels
    // above the car. A point 10 m along +y gives across 10 and ends 12 pixels to the right.
    Point toScreen(float x, float y) const {
        const float dx = x - car.x, dy = y - car.y;
        // Rotate so that the heading points up the screen. A right turn turns the heading toward +y, so
        // +y across the heading is drawn to the right (mirrored, as on the map).
        const float along = dx * cosH + dy * sinH, across = -dx * sinH + dy * cosH;
        return {cx + across * kPixelsPerMetre, cy - along * kPixelsPerMetre};
    }
};

void drawRoad(const std::vector<RoadPoint>& path, const View& view, float location) {
    // Only points within this distance along the road are drawn. For a 1280-pixel-wide window that
    // is about 1067 m.
    const float reach = float(std::max(windowWidth(), windowHeight())) / kPixelsPerMetre;
    glColor4f(0.42f, 0.40f, 0.36f, 1.f);
    glBegin(GL_QUAD_STRIP);
    for (size_t i = 0; i < path.size(); ++i) {
        if (std::fabs(path[i].distance - location) > reach) continue;
        // The neighbours on each side give the direction. At either end of the path the point
        // stands in for its missing neighbour.
        const RoadPoint& a = path[i ? i - 1 : 0];
        const RoadPoint& b = path[i + 1 < path.size() ? i + 1 : i];
        float nx = -(b.y - a.y), ny = b.x - a.x;
        const float n = std::hypot(nx, ny);
        // Coincident neighbours have no direction, so the point is skipped.
        if (n <= 0) continue;
        nx *= Road::kWidth / 2 / n;
        ny *= Road::kWidth / 2 / n;
        const Point l = view.toScreen(path[i].x + nx, path[i].y + ny);
        const Point r = view.toScreen(path[i].x - nx, path[i].y - ny);
        glVertex2f(l.x, l.y);
        glVertex2f(r.x, r.y);
    }
    glEnd();
}

void drawCar(const View& view) {
    glColor4f(0.85f, 0.12f, 0.10f, 1.f);
    glBegin(GL_TRIANGLES);
    // The tip is 14 pixels above the car's centre and points up, along the heading.
    glVertex2f(view.cx, view.cy - 14);
    glVertex2f(view.cx - 7, view.cy + 8);
    glVertex2f(view.cx + 7, view.cy + 8);
    glEnd();
}

}  // namespace

void drawTopView(const Road& road, float location, const NextNote* notes, int count) {
    // The car sits below the middle of the window, at 62% of its height, leaving more room for the
    // road ahead.
    const float cx = windowWidth() / 2.f, cy = windowHeight() * 0.62f;
    if (road.empty()) {
        // With no road, an identity rotation (cos 1, sin 0) is used, since only the car is drawn.
        drawCar({{0, 0}, 1, 0, cx, cy});
        return;
    }
    const RoadPoint car = road.at(location);
    const View view{{car.x, car.y}, std::cos(car.heading), std::sin(car.heading), cx, cy};
    drawRoad(road.points(), view, location);
    drawCar(view);
    glColor4f(1.f, 0.85f, 0.2f, 1.f);
    for (int i = 0; i < count; ++i) {
        const RoadPoint at = road.at(notes[i].location);
        const Point p = view.toScreen(at.x, at.y);
        fillRect(p.x - 4, p.y - 4, 8, 8);
        drawText(p.x + 10, p.y - 7, 2, notes[i].name);
    }
}

}  // namespace sim
