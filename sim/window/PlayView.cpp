/*
 * Draws the simulator's picture of the stage and the HUD in window pixels, reading the host's
 * state through image(). drawStageView clears the frame and the roadside labels, then stops with a
 * centred message when no stage is loaded. Otherwise it fills a fixed array of next notes, hands
 * it to the chase or top view, and restores the pixel projection that those views may change. It
 * then overlays the notes list, the stage map, the dashboards and the mode and camera titles.
 * drawHudPanel is separate and draws the clock, speed and distance box at the bottom right.
 */
#include "window/PlayView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/host/HostOptions.h"
#include "host/HostMemory.h"
#include "window/ChaseView.h"
#include "window/Font.h"
#include "window/GameWindow.h"
#include "window/TopView.h"
#include "window/ViewKit.h"
#include "window/ViewMode.h"
#include "world/Car.h"
#include "world/Road.h"

namespace sim {

namespace {

// Side of the square stage map; a 10-pixel margin inside it leaves 180 pixels for the road.
constexpr float kMapSize = 200.f;  // pixels

struct Point {
    float x, y;
};

// The distance takes five characters, for example 123.4 becomes "  123 M  name". snprintf cuts a
// line that is too long at 95 characters.
std::string noteLine(float ahead, const std::string& name) {
    char line[96];
    std::snprintf(line, sizeof line, "%5.0f M  %s", ahead, name.c_str());
    return line;
}

// The host's display options the view can show (the plug-in's Settings menu switches them).
bool displayOptionOn(rbr::DisplayOption option) { return image().displayOptions[static_cast<int>(option)] != 0; }

// The list at the top left.
void drawNextNotes(const NextNote* notes, int count) {
    // The panel's height fits kNotesListed rows, however many notes there are, so its size stays
    // the same from frame to frame.
    glColor4f(0.f, 0.f, 0.f, 0.55f);
    fillRect(10, 10, 330, 24 + 18 * kNotesListed);
    glColor4f(1.f, 1.f, 1.f, 1.f);
    drawText(20, 18, 2, "NEXT NOTES");
    glColor4f(1.f, 0.85f, 0.2f, 1.f);
    for (int i = 0; i < count; ++i) drawText(20, 40 + 18 * float(i), 2, noteLine(notes[i].ahead, notes[i].name));
}

// The caller must pass a non-empty road, because path[0] seeds the bounds. One scale serves both
// axes, so the stage keeps its shape.
void drawMap(const Road& road, float location) {
    const std::vector<RoadPoint>& path = road.points();
    float minX = path[0].x, maxX = minX, minY = path[0].y, maxY = minY;
    for (const RoadPoint& p : path) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float left = windowWidth() - kMapSize - 10, top = 10;
    // The larger extent sets the scale. For example, a stage 900 m by 400 m gives 180 / 900 = 0.2
    // pixels per metre. The floor of 1 keeps a single point from dividing by zero.
    const float scale = (kMapSize - 20) / std::max({maxX - minX, maxY - minY, 1.f});
    // The map's y grows downward with the world's y, unflipped.
    auto onMap = [&](float x, float y) { return Point{left + 10 + (x - minX) * scale, top + 10 + (y - minY) * scale}; };
    glColor4f(0.f, 0.f, 0.f, 0.55f);
    fillRect(left, top, kMapSize, kMapSize);
    glColor4f(0.8f, 0.8f, 0.8f, 1.f);
    glBegin(GL_LINE_STRIP);
    for (const RoadPoint& p : path) {
        const Point m = onMap(p.x, p.y);
        glVertex2f(m.x, m.y);
    }
    glEnd();
    // The car's marker is a 6-pixel square centred on its position along the road.
    const RoadPoint car = road.at(location);
    const Point m = onMap(car.x, car.y);
    glColor4f(0.95f, 0.15f, 0.1f, 1.f);
    fillRect(m.x - 3, m.y - 3, 6, 6);
}

// Any game mode not listed gives an empty name, so the title shows only the number.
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
    // The host holds the positions either as floats behind img.dashboard or, when that is null, as
    // integers in img.miniDash and img.fullDash. Each coordinate is taken from whichever form is
    // present.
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
    // Each box is translucent with an outline. The label goes at the top for the mini dash and at
    // the bottom for the full dash.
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

// The labels are cleared before any early return, so that a frame without a stage leaves no labels
// from an earlier frame.
void drawStageView() {
    setPixelProjection();
    glClearColor(0.17f, 0.24f, 0.15f, 1.f);
    glDepthMask(GL_TRUE);  // the chase view's car tests depth
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    roadsideLabels().clear();
    const auto& img = image();
    // For example, mode 1 gives "GAME MODE 1 DRIVING".
    std::string title = "GAME MODE " + std::to_string(img.gameMode) + " " + modeName(img.gameMode);
    if (!img.currentStage) {
        glColor4f(1.f, 1.f, 1.f, 1.f);
        title += " - NO STAGE LOADED";
        drawText((windowWidth() - textWidth(3, title)) / 2, windowHeight() / 2.f - 10, 3, title);
        return;
    }
    const Road& road = stageRoad();
    const float location = carLocation();
    // The notes' strings keep their capacity from frame to frame.
    static NextNote notes[kNotesListed];
    const int count = displayOptionOn(rbr::DisplayOption::ShowPaceNotes) ? nextNotes(location, notes) : 0;
    if (viewMode() == ViewMode::Chase) drawChaseView(road, location, notes, count);
    else drawTopView(road, location, notes, count);
    // The chase or top view may leave its own projection set, so the overlays reset to window
    // pixels first.
    setPixelProjection();
    if (displayOptionOn(rbr::DisplayOption::ShowPaceNotes)) drawNextNotes(notes, count);
    // drawMap reads path[0], so an empty road gets no map.
    if (!road.empty()) drawMap(road, location);
    drawDashboards();
    glColor4f(1.f, 1.f, 1.f, 0.8f);
    title += " - STAGE " + std::to_string(img.currentStage->number);
    drawText((windowWidth() - textWidth(2, title)) / 2, 14, 2, title);
    const std::string camera = "CAMERA " + std::to_string(img.currentCamera) + " " + cameraName(img.currentCamera);
    drawText((windowWidth() - textWidth(2, camera)) / 2, 40, 2, camera);
}

// Everything is drawn in window pixels. The box is anchored 10 pixels from the bottom right
// corner.
void drawHudPanel() {
    setPixelProjection();
    const auto& img = image();
    // A negative clock shows as 0:00.00.
    const float clock = std::max(0.f, img.stageClock);
    const int minutes = int(clock / 60);
    char time[32], speed[32], distance[32];
    // For example, a clock of 125.37 gives minutes 2 and "2:05.37". %05.2f pads the seconds to two
    // digits.
    std::snprintf(time, sizeof time, "%d:%05.2f", minutes, clock - 60.f * float(minutes));
    // Without a car, speed and distance show 0. The speed is multiplied by 3.6 to match the KM/H
    // label.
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
    // The distance line is hidden unless the host's ShowDistance option is on.
    if (displayOptionOn(rbr::DisplayOption::ShowDistance)) drawText(x + 14, y + 82, 2, distance);
}

}  // namespace sim
