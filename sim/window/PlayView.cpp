#include "window/PlayView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "world/Car.h"
#include "window/Font.h"
#include "window/GameWindow.h"
#include "window/posix/GlExtensions.h"
#include "host/HostMemory.h"
#include "host/HostNames.h"
#include "world/Stage.h"
#include "world/TrackFile.h"
#include "core/host/HostOptions.h"

namespace sim {

namespace {

constexpr float kPixelsPerMetre = 1.2f;
constexpr float kRoadWidth = 9.f;      // metres
constexpr float kNotesAhead = 350.f;   // metres of notes listed and marked
constexpr int kNotesListed = 6;
constexpr float kMapSize = 200.f;      // pixels

struct Point {
    float x, y;
};

// The driveline of the loaded stage, read again when another track file is loaded.
const std::vector<PathPoint>& driveline() {
    static std::vector<PathPoint> path;
    static std::string file;
    const std::string now = image().currentStage ? stageTrackFile() : std::string();
    if (now != file) {
        file = now;
        std::string error;
        if (file.empty() || !readDrivelinePath(file, path, error)) path.clear();
    }
    return path;
}

// Position and heading on the driveline at a distance from the start (clamped to its ends).
Point pointAt(const std::vector<PathPoint>& path, float distance, float* heading = nullptr) {
    auto it = std::lower_bound(path.begin(), path.end(), distance,
                               [](const PathPoint& p, float d) { return p.distance < d; });
    size_t i = std::clamp<size_t>(size_t(it - path.begin()), 1, path.size() - 1);
    const PathPoint &a = path[i - 1], &b = path[i];
    const float span = b.distance - a.distance;
    const float t = span > 0 ? std::clamp((distance - a.distance) / span, 0.f, 1.f) : 0.f;
    if (heading) *heading = std::atan2(b.y - a.y, b.x - a.x);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

void setPixelProjection() {
    const int w = windowWidth(), h = windowHeight();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Whatever the host's 3D pass or the plug-in's renderer left switched on.
    for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_LIGHTING, GL_ALPHA_TEST,
                       GL_STENCIL_TEST})
        glDisable(cap);
    if (hasSrgbWrites()) glDisable(kFramebufferSrgb);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void fillRect(float x, float y, float w, float h) {
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

// World to screen around the car, its heading pointing up.
struct View {
    Point car;
    float cosH, sinH, cx, cy;
    Point toScreen(Point p) const {
        const float dx = p.x - car.x, dy = p.y - car.y;
        // Rotate so that the heading points up the screen. The track's y axis points south (a left turn
        // turns the heading clockwise in x, y), so it is drawn mirrored, as on the map.
        const float along = dx * cosH + dy * sinH, across = -dx * sinH + dy * cosH;
        return {cx + across * kPixelsPerMetre, cy - along * kPixelsPerMetre};
    }
};

void drawRoad(const std::vector<PathPoint>& path, const View& view, float location) {
    const float reach = std::max(windowWidth(), windowHeight()) / kPixelsPerMetre;
    glColor4f(0.42f, 0.40f, 0.36f, 1.f);
    glBegin(GL_QUAD_STRIP);
    for (size_t i = 0; i < path.size(); ++i) {
        if (std::fabs(path[i].distance - location) > reach) continue;
        const PathPoint& a = path[i ? i - 1 : 0];
        const PathPoint& b = path[i + 1 < path.size() ? i + 1 : i];
        float nx = -(b.y - a.y), ny = b.x - a.x;
        const float n = std::hypot(nx, ny);
        if (n <= 0) continue;
        nx *= kRoadWidth / 2 / n;
        ny *= kRoadWidth / 2 / n;
        const Point l = view.toScreen({path[i].x + nx, path[i].y + ny});
        const Point r = view.toScreen({path[i].x - nx, path[i].y - ny});
        glVertex2f(l.x, l.y);
        glVertex2f(r.x, r.y);
    }
    glEnd();
}

void drawCar(const View& view) {
    glColor4f(0.85f, 0.12f, 0.10f, 1.f);
    glBegin(GL_TRIANGLES);
    glVertex2f(view.cx, view.cy - 14);
    glVertex2f(view.cx - 7, view.cy + 8);
    glVertex2f(view.cx + 7, view.cy + 8);
    glEnd();
}

std::string noteLine(float ahead, const std::string& name) {
    char line[96];
    std::snprintf(line, sizeof line, "%5.0f M  %s", ahead, name.c_str());
    return line;
}

// The host's display options the view can show (the plug-in's Settings menu switches them).
bool displayOptionOn(rbr::DisplayOption option) { return image().displayOptions[static_cast<int>(option)] != 0; }

// Markers on the road and the list at the top left.
void drawNextNotes(const std::vector<PathPoint>& path, const View& view, float location) {
    int count = 0;
    const rbr::pacenotes::PaceNoteRecord* notes = stageNotes(count);
    glColor4f(0.f, 0.f, 0.f, 0.55f);
    fillRect(10, 10, 330, 24 + 18 * kNotesListed);
    glColor4f(1.f, 1.f, 1.f, 1.f);
    drawText(20, 18, 2, "NEXT NOTES");
    int listed = 0;
    for (int i = 0; i < count && listed < kNotesListed; ++i) {
        const float ahead = notes[i].location - location;
        if (!std::isfinite(ahead) || ahead < 0 || ahead > kNotesAhead) continue;
        const std::string name = describeNote(notes[i]);
        // The plug-in's own notes and markers: nothing the host calls.
        if (name.rfind("id ", 0) == 0 || !specialNoteName(noteId(notes[i])).empty()) continue;
        glColor4f(1.f, 0.85f, 0.2f, 1.f);
        if (!path.empty()) {
            const Point p = view.toScreen(pointAt(path, notes[i].location));
            fillRect(p.x - 4, p.y - 4, 8, 8);
            drawText(p.x + 10, p.y - 7, 2, name);
        }
        drawText(20, 40 + 18 * float(listed++), 2, noteLine(ahead, name));
    }
}

void drawMap(const std::vector<PathPoint>& path, float location) {
    float minX = path[0].x, maxX = minX, minY = path[0].y, maxY = minY;
    for (const PathPoint& p : path) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float left = windowWidth() - kMapSize - 10, top = 10;
    const float scale = (kMapSize - 20) / std::max({maxX - minX, maxY - minY, 1.f});
    auto onMap = [&](float x, float y) { return Point{left + 10 + (x - minX) * scale, top + 10 + (y - minY) * scale}; };
    glColor4f(0.f, 0.f, 0.f, 0.55f);
    fillRect(left, top, kMapSize, kMapSize);
    glColor4f(0.8f, 0.8f, 0.8f, 1.f);
    glBegin(GL_LINE_STRIP);
    for (const PathPoint& p : path) {
        const Point m = onMap(p.x, p.y);
        glVertex2f(m.x, m.y);
    }
    glEnd();
    const Point car = pointAt(path, location);
    const Point m = onMap(car.x, car.y);
    glColor4f(0.95f, 0.15f, 0.1f, 1.f);
    fillRect(m.x - 3, m.y - 3, 6, 6);
}

const char* modeName(int mode) {
    switch (mode) {
        case 0: return "MENU";
        case 1: return "DRIVING";
        case 8: return "REPLAY";
        case 13: return "LOADING";
        default: return "";
    }
}

const char* cameraName(int camera) {
    switch (camera) {
        case 1: return "EXTERNAL";
        case 3: return "BONNET";
        case 4: return "BONNET 2";
        case 5: return "INTERNAL";
        default: return "";
    }
}

// The dashboards as outlined boxes where the host keeps them, in whichever form it holds the positions now.
void drawDashboards() {
    const auto& img = image();
    struct Dash {
        const char* label;
        float x, y, w, h;
        bool labelBelow;  // the host starts both dashboards at one place: keep the labels apart
    };
    const Dash dashes[] = {
        {"MINI DASH", img.dashboard ? img.dashboard->miniDash[0] : float(img.miniDash[0]),
         img.dashboard ? img.dashboard->miniDash[1] : float(img.miniDash[1]), 150, 50, false},
        {"DASH", img.dashboard ? img.dashboard->fullDash[0] : float(img.fullDash[0]),
         img.dashboard ? img.dashboard->fullDash[1] : float(img.fullDash[1]), 260, 70, true},
    };
    for (const Dash& d : dashes) {
        glColor4f(0.f, 0.f, 0.f, 0.35f);
        fillRect(d.x, d.y, d.w, d.h);
        glColor4f(0.9f, 0.9f, 0.6f, 0.9f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(d.x, d.y);
        glVertex2f(d.x + d.w, d.y);
        glVertex2f(d.x + d.w, d.y + d.h);
        glVertex2f(d.x, d.y + d.h);
        glEnd();
        drawText(d.x + 6, d.labelBelow ? d.y + d.h - 16 : d.y + 6, 1, d.label);
    }
}

}  // namespace

void drawStageView() {
    setPixelProjection();
    glClearColor(0.17f, 0.24f, 0.15f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const auto& img = image();
    std::string title = "GAME MODE " + std::to_string(img.gameMode) + " " + modeName(img.gameMode);
    if (!img.currentStage) {
        glColor4f(1.f, 1.f, 1.f, 1.f);
        title += " - NO STAGE LOADED";
        drawText((windowWidth() - textWidth(3, title)) / 2, windowHeight() / 2.f - 10, 3, title);
        return;
    }
    const std::vector<PathPoint>& path = driveline();
    const float location = carLocation();
    View view{{0, 0}, 1, 0, windowWidth() / 2.f, windowHeight() * 0.62f};
    if (!path.empty()) {
        float heading = 0;
        view.car = pointAt(path, location, &heading);
        view.cosH = std::cos(heading);
        view.sinH = std::sin(heading);
        drawRoad(path, view, location);
    }
    drawCar(view);
    if (displayOptionOn(rbr::DisplayOption::ShowPaceNotes)) drawNextNotes(path, view, location);
    if (!path.empty()) drawMap(path, location);
    drawDashboards();
    glColor4f(1.f, 1.f, 1.f, 0.8f);
    title += " - STAGE " + std::to_string(img.currentStage->number);
    drawText((windowWidth() - textWidth(2, title)) / 2, 14, 2, title);
    const std::string camera = "CAMERA " + std::to_string(img.currentCamera) + " " + cameraName(img.currentCamera);
    drawText((windowWidth() - textWidth(2, camera)) / 2, 40, 2, camera);
}

void drawHudPanel() {
    setPixelProjection();
    const auto& img = image();
    const float clock = std::max(0.f, img.stageClock);
    const int minutes = int(clock / 60);
    char time[32], speed[32], distance[32];
    std::snprintf(time, sizeof time, "%d:%05.2f", minutes, clock - 60.f * float(minutes));
    std::snprintf(speed, sizeof speed, "%3.0f KM/H", img.car ? carSpeedNow() * 3.6f : 0.f);
    std::snprintf(distance, sizeof distance, "%6.0f M", img.car ? carLocation() : 0.f);
    const float w = 260, h = 110, x = windowWidth() - w - 10, y = windowHeight() - h - 10;
    glColor4f(0.f, 0.f, 0.f, 0.6f);
    fillRect(x, y, w, h);
    glColor4f(1.f, 1.f, 1.f, 1.f);
    drawText(x + 14, y + 12, 4, time);
    glColor4f(0.6f, 1.f, 0.6f, 1.f);
    drawText(x + 14, y + 50, 3, speed);
    glColor4f(0.8f, 0.8f, 0.8f, 1.f);
    if (displayOptionOn(rbr::DisplayOption::ShowDistance)) drawText(x + 14, y + 82, 2, distance);
}

}  // namespace sim
