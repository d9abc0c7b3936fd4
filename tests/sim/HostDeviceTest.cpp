// What the plug-in promises the host's graphics device, checked as a demanding game would: the host's
// own pass, drawn after the per-frame call with states it set before it, comes out the same with every
// window of the plug-in open as without the plug-in; the states the host leaves set do not change the
// GUI; and a display size change (a resized drawable: OpenGL loses no device) moves the GUI to the new
// size and back. The same scenarios run against the Windows build under wine64 (tests/wine/).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

constexpr const char* kRoot = "paceNoteRoot/root/";

std::string deviceState(const std::string& out) {
    const size_t begin = out.find("device-state begin\n"), end = out.find("device-state end\n");
    return begin == std::string::npos || end == std::string::npos ? "" : out.substr(begin, end - begin);
}

struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};
// The host pass's rectangle at 1024x768 (sim/window/HostPass.cpp).
constexpr Rect kPass{10, 638, 240, 120};

// Pixels that differ inside (or outside) the rectangle.
int differing(const Picture& a, const Picture& b, const Rect& r, bool inside) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (r.contains(x, y) == inside && a.at(x, y) != b.at(x, y)) ++n;
    return n;
}

std::set<std::array<uint8_t, 3>> colours(const Picture& p, const Rect& r) {
    std::set<std::array<uint8_t, 3>> found;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) found.insert(p.at(x, y));
    return found;
}

// The windows right under the plug-in's root that are shown.
std::map<std::string, GuiWindow> shownWindows(const GuiTree& tree) {
    std::map<std::string, GuiWindow> shown;
    for (const auto& [path, w] : tree) {
        const std::string name = path.rfind(kRoot, 0) == 0 ? path.substr(std::string(kRoot).size()) : "";
        if (!name.empty() && name.find('/') == std::string::npos && w.visible) shown[name] = w;
    }
    return shown;
}

class HostDevice : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
    }
    GameFolder bare, gui, noPass;
};

TEST_F(HostDevice, TheHostsPassAfterTheCallAndItsStatesAreTheSameWithEveryWindowOpenAsWithoutThePlugin) {
    auto without = bare.run(scenario("host-pass-bare.sim"));
    ASSERT_EQ(without.exitCode, 0) << without.err << without.out;
    auto with = gui.run(scenario("host-pass-gui.sim"));
    ASSERT_EQ(with.exitCode, 0) << with.err << with.out;
    auto alone = noPass.run("host-pass off\n" + scenario("host-pass-gui.sim"));
    ASSERT_EQ(alone.exitCode, 0) << alone.err << alone.out;
    EXPECT_EQ(shownWindows(guiTrees(with.out).at("open")).size(), 5u) << with.out;

    const std::string state = deviceState(without.out);
    ASSERT_NE(state.find("depth on"), std::string::npos) << without.out;
    EXPECT_EQ(deviceState(with.out), state);

    Picture plain, pass, guiAlone;
    ASSERT_TRUE(readPicture(bare.file("pass.png").string(), plain));
    ASSERT_TRUE(readPicture(gui.file("pass.png").string(), pass));
    ASSERT_TRUE(readPicture(noPass.file("pass.png").string(), guiAlone));
    // The pass drew its checker over the whole rectangle: the triangle behind it and the one facing
    // away show nowhere.
    EXPECT_EQ(colours(plain, kPass).size(), 2u);
    EXPECT_GT(differing(pass, guiAlone, kPass, true), kPass.w * kPass.h / 2);
    EXPECT_EQ(differing(plain, pass, kPass, true), 0) << "the plug-in's call changed the host's pass";
    EXPECT_EQ(differing(pass, guiAlone, kPass, false), 0) << "the host's leftover states changed the GUI";
}

TEST_F(HostDevice, ANewDisplaySizeMovesTheGuiOntoItAndBack) {
    auto r = gui.run(scenario("device-reset.sim"));
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("device-reset 800x600: OpenGL loses nothing"), std::string::npos) << r.out;
    const auto trees = guiTrees(r.out);
    const auto before = shownWindows(trees.at("before")), small = shownWindows(trees.at("small")),
               back = shownWindows(trees.at("back"));
    ASSERT_EQ(before.size(), 5u) << r.out;
    EXPECT_EQ(windowAt(trees.at("small"), "paceNoteRoot").w, 800);
    EXPECT_EQ(windowAt(trees.at("small"), "paceNoteRoot").h, 600);
    ASSERT_EQ(small.size(), before.size()) << r.out;
    for (const auto& [name, w] : small)
        EXPECT_TRUE(w.x >= 0 && w.y >= 0 && w.x + w.w <= 800 && w.y + w.h <= 600)
            << name << " at " << w.x << "," << w.y << " size " << w.w << "x" << w.h;
    EXPECT_NE(small.at("MessageBox").x, before.at("MessageBox").x) << "the message box was not moved inside";
    for (const auto& [name, w] : back)
        EXPECT_TRUE(w.x == before.at(name).x && w.y == before.at(name).y) << name << " not back at its place";

    // Drawn at the new size: the message box is there in the picture, not the stage under it.
    Picture picture;
    ASSERT_TRUE(readPicture(gui.file("small.png").string(), picture));
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    const GuiWindow& box = small.at("MessageBox");
    EXPECT_GT(colours(picture, {box.x, box.y, box.w, box.h}).size(), 16u);
}

}  // namespace
}  // namespace simtest
