/*
 * Tests the UI manager's restoreWindowRect and saveWindowRect against WindowPositions.ini, which
 * the tests write and read directly. Restore reads four numbers from the [POSITIONS] section under
 * the window's name, and save writes them back there. Each window is created through the CEGUI
 * window manager under the name the manager looks up, and is destroyed before the next one is
 * made.
 */
#include <gtest/gtest.h>

#include "GuiEnvironment.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace guitest {
namespace {

using rbr::ui::cegui::PaceNoteUiManager;

// Position and size in pixel offsets. The scale parts are ignored because every area here uses
// zero scale.
struct Rect {
    float x, y, w, h;
};
Rect rectOf(const CEGUI::Window* w) {
    return {w->getXPosition().d_offset, w->getYPosition().d_offset, w->getWidth().d_offset, w->getHeight().d_offset};
}

TEST(WindowRect, RestoreTakesThePositionAlwaysAndASizeOnlyWithinTheScreen) {
    struct Case {
        // The built window is 300 wide and 200 high. Restoring "5 6 2000 100" takes the position
        // and the height of 100, but a width of 2000 exceeds 1024, so the width stays 300.
        const char* stored;  // null: no key
        Rect expected;
    } cases[] = {
        {nullptr, {10, 20, 300, 200}},           // missing key: unchanged
        {"25 30 640 400", {25, 30, 640, 400}},
        {"5 6 2000 100", {5, 6, 300, 100}},      // wider than XRes 1024: the built width stays
        {"5 6 100 800", {5, 6, 100, 200}},       // taller than YRes 768
        {"-5 6 -1 50", {-5, 6, 300, 50}},        // a negative width is refused too
        {"", {0, 0, 0, 0}},                      // an empty value reads as four zeros
    };
    auto& windows = CEGUI::WindowManager::getSingleton();
    for (const Case& c : cases) {
        writeFile("Plugins/Korvane/WindowPositions.ini",
                  c.stored ? std::string("[POSITIONS]\nPaceNoteList=") + c.stored + "\n" : "[POSITIONS]\n");
        CEGUI::Window* w = windows.createWindow("DefaultWindow", "PaceNoteList");
        // setArea takes corners, not a size: a right edge of 310 and a bottom of 220 give a width
        // of 300 and a height of 200.
        w->setArea(CEGUI::URect(CEGUI::UDim(0, 10), CEGUI::UDim(0, 20), CEGUI::UDim(0, 310), CEGUI::UDim(0, 220)));
        PaceNoteUiManager::getInstance().restoreWindowRect(w);
        const Rect r = rectOf(w);
        EXPECT_EQ(r.x, c.expected.x) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(r.y, c.expected.y) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(r.w, c.expected.w) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(r.h, c.expected.h) << (c.stored ? c.stored : "(none)");
        // Destroyed so that the next case can create a window under the same name.
        windows.destroyWindow(w);
    }
}

TEST(WindowRect, SaveWritesTheFourNumbersUnderTheWindowsName) {
    writeFile("Plugins/Korvane/WindowPositions.ini", "");
    auto& windows = CEGUI::WindowManager::getSingleton();
    CEGUI::Window* w = windows.createWindow("DefaultWindow", "CameraEditor");
    // The corners give a width of 665 - 25 = 640 and a height of 430.5 - 30 = 400.5, so the
    // fractional half must survive the save.
    w->setArea(CEGUI::URect(CEGUI::UDim(0, 25), CEGUI::UDim(0, 30), CEGUI::UDim(0, 665), CEGUI::UDim(0, 430.5f)));
    PaceNoteUiManager::getInstance().saveWindowRect(w);
    windows.destroyWindow(w);
    EXPECT_NE(readFile("Plugins/Korvane/WindowPositions.ini").find("CameraEditor=25 30 640 400.5"), std::string::npos)
        << readFile("Plugins/Korvane/WindowPositions.ini");
}

}  // namespace
}  // namespace guitest
