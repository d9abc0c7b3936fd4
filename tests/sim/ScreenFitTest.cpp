// On small screens every window the editor opens lies inside the screen, with its close button in
// reach: the pace-note list, a note's properties, the camera editor and the damage window, at their
// built-in places and at places stored for a larger screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

constexpr const char* kRoot = "paceNoteRoot/root/";

// Opens the editor, clicks a note (its properties open), opens the camera editor and the damage window.
constexpr const char* kOpenAll =
    "window\nload\nstage 1\nframes 1\n"
    "dblclick 5 470\nmove 6 471\nframes 1\n"
    "click 100 243\nmove 6 471\nframes 1\n"
    "dblclick 5 470 right\nmove 6 471\n"
    "menu car-damage on\nframes 2\necho == open\ngui\n";

struct Screen {
    int width, height;
};

// The windows right under the plug-in's root that are shown, and their close buttons.
std::string outside(const GuiTree& tree, const Screen& screen) {
    std::string found;
    int shown = 0;
    for (const auto& [path, w] : tree) {
        if (path.rfind(kRoot, 0) != 0 || !w.visible) continue;
        const std::string name = path.substr(std::string(kRoot).size());
        const size_t slash = name.find('/');
        if (slash != std::string::npos && name.substr(slash + 1) != "__auto_closebutton__") continue;
        if (slash == std::string::npos) ++shown;
        if (w.x < 0 || w.y < 0 || w.x + w.w > screen.width || w.y + w.h > screen.height)
            found += "\n  " + name + " at " + std::to_string(w.x) + "," + std::to_string(w.y) + " size " +
                     std::to_string(w.w) + "x" + std::to_string(w.h);
    }
    if (shown < 4) found += "\n  only " + std::to_string(shown) + " windows shown";
    return found;
}

class ScreenFit : public testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
        const Screen s = GetParam();
        game.write("RichardBurnsRally.ini",
                   "[Settings]\nXRes=" + std::to_string(s.width) + "\nYRes=" + std::to_string(s.height) + "\n");
    }
    GameFolder game;
};

TEST_P(ScreenFit, EveryWindowLiesInsideTheScreen) {
    auto r = game.run(kOpenAll);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree tree = guiTrees(r.out).at("open");
    EXPECT_EQ(outside(tree, GetParam()), "");
    // The columns fit their lists: no horizontal scroll bar with nothing to scroll.
    for (const char* list : {"PaceNoteList/clientWindow/mclPaceNotes", "CarDamage/List"}) {
        const std::string bar = std::string(kRoot) + list + "/__auto_hscrollbar__";
        ASSERT_TRUE(tree.count(bar)) << bar;
        EXPECT_FALSE(tree.at(bar).visible) << bar;
    }
}

TEST_P(ScreenFit, PlacesStoredForALargerScreenAreMovedIn) {
    game.write("Plugins/Korvane/WindowPositions.ini",
               "[POSITIONS]\nPaceNoteList=0 0 300 450\nPaceNoteProperties=1700 20 450 275\n"
               "CameraEditor=1200 1000 385 305\nCarDamage=-400 -300 380 150\n");
    auto r = game.run(kOpenAll);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree tree = guiTrees(r.out).at("open");
    EXPECT_EQ(outside(tree, GetParam()), "");
    // Moved, not shrunk: each keeps the size it had.
    EXPECT_EQ(tree.at(std::string(kRoot) + "CameraEditor").w, 385);
    EXPECT_EQ(tree.at(std::string(kRoot) + "CarDamage").w, 380);
}

// "x y" of a window's place in WindowPositions.ini, as numbers (the file keeps four).
std::string storedPlace(const std::string& ini, const std::string& window) {
    std::istringstream lines(ini);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(window + "=", 0) != 0) continue;
        std::istringstream values(line.substr(window.size() + 1));
        float x = 0, y = 0;
        values >> x >> y;
        return std::to_string(int(x)) + " " + std::to_string(int(y));
    }
    return "(none)";
}

// Closing a window saves its place: the player's, not the one the small screen moved it to. The list,
// dragged by its title bar, saves where the player put it.
TEST_P(ScreenFit, AMoveIntoTheScreenIsNotSavedOnlyThePlayersMove) {
    const std::string positions = "Plugins/Korvane/WindowPositions.ini";
    game.write(positions, "[POSITIONS]\nPaceNoteList=0 0 300 450\nPaceNoteProperties=1700 20 450 275\n"
                          "CameraEditor=1200 1000 385 305\nCarDamage=-400 -300 380 150\n");
    auto r = game.run(kOpenAll);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree tree = guiTrees(r.out).at("open");
    const std::string root(kRoot);
    // The newest window first: each close button is then on top.
    std::string steps;
    for (const char* window : {"CarDamage", "CameraEditor", "PaceNoteProperties"})
        steps += "click " + centre(tree, root + window + "/__auto_closebutton__") + "\nmove 6 471\nframes 1\n";
    // Then the list, dragged by its title bar, and closed with its close button, which moved with it.
    const GuiWindow& title = tree.at(root + "PaceNoteList/__auto_titlebar__");
    const int x = title.x + 40, y = title.y + title.h / 2;
    steps += "press " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\nmove " + std::to_string(x + 30) +
             " " + std::to_string(y + 20) + "\nframes 1\nrelease " + std::to_string(x + 30) + " " +
             std::to_string(y + 20) + "\nframes 1\n";
    const GuiWindow& close = tree.at(root + "PaceNoteList/__auto_closebutton__");
    steps += "click " + std::to_string(close.x + close.w / 2 + 30) + " " + std::to_string(close.y + close.h / 2 + 20) +
             "\nmove 6 471\nframes 1\necho == closed\ngui\n";
    r = game.run(kOpenAll + steps);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    for (const char* window : {"PaceNoteList", "PaceNoteProperties", "CameraEditor", "CarDamage"})
        EXPECT_FALSE(guiTrees(r.out).at("closed").at(root + window).visible) << window << " still open";
    const std::string ini = game.read(positions);
    EXPECT_EQ(storedPlace(ini, "PaceNoteProperties"), "1700 20") << ini;
    EXPECT_EQ(storedPlace(ini, "CameraEditor"), "1200 1000") << ini;
    EXPECT_EQ(storedPlace(ini, "CarDamage"), "-400 -300") << ini;
    EXPECT_EQ(storedPlace(ini, "PaceNoteList"), "30 20") << ini;
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, ScreenFit, testing::Values(Screen{640, 480}, Screen{800, 600}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace simtest
