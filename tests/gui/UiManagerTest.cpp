/*
 * Tests the single UI manager through the shared GUI environment. Double-clicks injected into the
 * default context toggle editor modes, but only in some game modes set with setGameMode. The root
 * window and cursor follow the active modes. A handler that undoes a change gets a nested second
 * event. The redirected frame call forwards the host's object and draws the replay HUD only when
 * asked. The manager keeps its modes between tests, so each test leaves them at zero and the game
 * mode at 1, which is the state the first test asserts.
 */
#include <gtest/gtest.h>

#include "GuiEnvironment.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace guitest {
namespace {

using namespace rbr::ui::cegui;

// The cursor counts as shown when the context's mouse cursor has a default image, and as hidden
// when that image is null.
bool cursorShown() { return context().getMouseCursor().getDefaultImage() != nullptr; }

// Two down/up pairs, as the window hook passes them on; each double-click at a spot of its own, so
// that the next one is not taken as a third click.
void doubleClick(CEGUI::MouseButton button) {
    // Static, so each call moves 20 to the right of the last: the first double-click lands at 23,
    // the second at 43, and the ninth at 183, well inside the 1024-wide screen.
    static float x = 3;
    x += 20;
    context().injectMousePosition(x, 600);  // the GUI's background, below the editor's windows
    for (int i = 0; i < 2; ++i) {
        context().injectMouseButtonDown(button);
        context().injectMouseButtonUp(button);
    }
}

TEST(UiManager, DoubleClicksToggleTheEditorsOnlyInTheGameModesThatShowTheGui) {
    // Each row starts from the previous row's modes, so the rows must run in order. Starting from
    // 0, a left double-click in mode 1 opens the pace-note editor and the next closes it. A right
    // double-click in mode 8 opens the camera editor, and a left one in mode 10 adds the pace-note
    // editor. Modes 0, 13 and the middle button change nothing. A right double-click in mode 9
    // closes the camera editor, and a left one in mode 1 ends at 0.
    struct Case {
        int gameMode;
        CEGUI::MouseButton button;
        uint32_t modesAfter;
    } cases[] = {
        {1, CEGUI::LeftButton, ModePaceNoteEditor},
        {1, CEGUI::LeftButton, 0},
        {8, CEGUI::RightButton, ModeCameraEditor},
        {10, CEGUI::LeftButton, ModeCameraEditor | ModePaceNoteEditor},
        {0, CEGUI::LeftButton, ModeCameraEditor | ModePaceNoteEditor},   // menus: nothing
        {13, CEGUI::RightButton, ModeCameraEditor | ModePaceNoteEditor},  // loading: nothing
        {2, CEGUI::MiddleButton, ModeCameraEditor | ModePaceNoteEditor},  // other buttons: nothing
        {9, CEGUI::RightButton, ModePaceNoteEditor},
        {1, CEGUI::LeftButton, 0},
    };
    auto& manager = PaceNoteUiManager::getInstance();
    // The table's expected values assume that no mode is active at the start.
    ASSERT_EQ(manager.modes(), 0u);
    for (const Case& c : cases) {
        setGameMode(c.gameMode);
        doubleClick(c.button);
        EXPECT_EQ(manager.modes(), c.modesAfter) << "game mode " << c.gameMode << " button " << c.button;
    }
    // Later tests expect game mode 1.
    setGameMode(1);
}

TEST(UiManager, RootAndCursorFollowTheModesAndTheGameMode) {
    auto& manager = PaceNoteUiManager::getInstance();
    setGameMode(1);
    EXPECT_FALSE(root()->isVisible());
    EXPECT_FALSE(cursorShown());

    // Any enabled mode, here car damage, is enough to show the root and the cursor in game mode 1.
    manager.enableModes(ModeCarDamage);
    EXPECT_TRUE(root()->isVisible());
    EXPECT_TRUE(cursorShown());

    // The game goes to its menus and back: the open window waits hidden.
    manager.onGameModeNotification(0);
    setGameMode(0);
    EXPECT_FALSE(root()->isVisible());
    manager.onGameModeNotification(8);
    setGameMode(8);
    EXPECT_TRUE(root()->isVisible());

    // Disabling the last active mode hides both the root and the cursor.
    manager.disableModes(ModeCarDamage);
    EXPECT_FALSE(root()->isVisible());
    EXPECT_FALSE(cursorShown());
    setGameMode(1);
}

TEST(UiManager, AHandlerThatUndoesAChangeFiresANestedSecondEvent) {
    auto& manager = PaceNoteUiManager::getInstance();
    std::vector<uint32_t> seen;
    // The handler records the modes at each event and clears the file dialog's bit when it is set.
    // That disable call fires a second event before the first call returns, so seen ends as
    // {ModeFileDialog, 0}.
    auto connection = manager.subscribeEvent(PaceNoteUiManager::EventModeChanged, [&](const CEGUI::EventArgs&) {
        seen.push_back(manager.modes());
        if (manager.modes() & ModeFileDialog) manager.disableModes(ModeFileDialog);
        return true;
    });
    manager.toggleModes(ModeFileDialog);
    connection->disconnect();
    EXPECT_EQ(seen, (std::vector<uint32_t>{ModeFileDialog, 0}));
    EXPECT_EQ(manager.modes(), 0u);
    // Toggling no bits leaves the modes unchanged.
    manager.toggleModes(0);
    EXPECT_EQ(seen.size(), 2u) << "no change, no event";
}

TEST(UiManager, TheFrameCallDrawsTheGuiAndHandsTheHostsObjectOn) {
    // The environment's frame call site must no longer point at recordFrameCall, which it stops
    // doing after the first game-mode change.
    ASSERT_NE(frameCallSite(), &recordFrameCall) << "the call site is redirected at the first game-mode change";
    struct Case {
        int gameMode;
        bool showReplayHud;
        int hudCalls;  // the host's HUD under the GUI: only in replays, only when asked for
    } cases[] = {{8, false, 0}, {8, true, 1}, {1, true, 0}, {0, true, 0}, {13, false, 0}};
    auto& manager = PaceNoteUiManager::getInstance();
    // The manager's address serves only as a recognisable pointer; the test just compares it with
    // what the host frame receives.
    auto* object = reinterpret_cast<rbr::abi::HostFrameObject*>(&manager);
    for (const Case& c : cases) {
        setGameMode(c.gameMode);
        manager.setShowReplayHUD(c.showReplayHud);
        // Both recorders are reset so that each row counts only its own frame call.
        hudCalls() = 0;
        lastFrameObject() = nullptr;
        hostFrame(object);
        EXPECT_EQ(lastFrameObject(), object) << "game mode " << c.gameMode;
        EXPECT_EQ(hudCalls(), c.hudCalls) << "game mode " << c.gameMode;
    }
    manager.setShowReplayHUD(false);
    // setShowReplayHUD stores the setting in the plug-in's ini file, which is read back here.
    EXPECT_NE(readFile("Plugins/Korvane/Korvane.ini").find("showReplayHUD=0"), std::string::npos)
        << readFile("Plugins/Korvane/Korvane.ini");
    setGameMode(1);
}

}  // namespace
}  // namespace guitest
