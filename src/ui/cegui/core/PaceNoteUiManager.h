#pragma once
// The plug-in's GUI: starts the GUI library on the host's device at the first game-mode change, keeps
// the UI mode (which window groups are open), draws the GUI from the host's redirected per-frame call
// and takes the host window's input through the window hook.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/CodePatch.h"
#include "core/EventSet.h"
#include "core/host/HostListener.h"
#include "ui/cegui/core/UiModes.h"

namespace CEGUI {
class Window;
class EventArgs;
}  // namespace CEGUI

namespace rbr::ui::cegui {

class WindowHook;
class ContextInput;

class PaceNoteUiManager : public EventSet {
public:
    static constexpr const char* EventNamespace = "PaceNoteUiManager";
    static constexpr const char* EventModeChanged = "EventModeChanged";

    static PaceNoteUiManager& getInstance();

    PaceNoteUiManager();
    ~PaceNoteUiManager() override;
    PaceNoteUiManager(const PaceNoteUiManager&) = delete;
    PaceNoteUiManager& operator=(const PaceNoteUiManager&) = delete;

    uint32_t modes() const { return modes_; }
    // Each changes `modes` and calls applyModes only when the value changed. While the GUI is not
    // running the modes stay 0.
    void enableModes(uint32_t bits);
    void disableModes(uint32_t bits);
    void toggleModes(uint32_t bits);
    // Cursor and visibility for the host's game mode, then EventModeChanged.
    void applyModes();

    bool showReplayHUD() const { return showReplayHud_; }
    void setShowReplayHUD(bool value);

    // The window's rectangle from WindowPositions.ini under its name, and back. A window is shown inside
    // the screen; the place saved is the player's (stored, or where the player moved it), never the one
    // a small screen forced on it.
    void restoreWindowRect(CEGUI::Window* window);
    void saveWindowRect(CEGUI::Window* window);

    // True once the GUI library started; false before and after a failed start.
    bool running() const { return running_; }
    CEGUI::Window* rootWindow() const { return rootWindow_; }
    WindowHook* windowHook() const { return windowHook_.get(); }

    void onGameModeNotification(int32_t newMode);
    // The GUI's part of a host frame: time pulse and rendering in the game modes that show it.
    void drawFrame();

private:
    void start();
    void bootstrap();
    void createWindowTree();
    void installRenderHook();
    void updateCursorAndVisibility(int32_t gameMode);
    void setModes(uint32_t value);
    bool onDoubleClick(const CEGUI::EventArgs& args);
    // The window at the player's place, moved into the screen.
    void placeInside(CEGUI::Window* window);

    // The player's place of a window, and the place it was last shown at (to tell a player's move).
    struct Placement {
        float x, y;
        float shownX, shownY;
    };
    std::map<const CEGUI::Window*, Placement> placements_;

    HostListenerNode modeListener_;
    std::unique_ptr<ContextInput> input_;
    std::unique_ptr<WindowHook> windowHook_;
    uint32_t lastTick_;
    CEGUI::Window* rootWindow_ = nullptr;
    uint32_t modes_ = 0;
    bool showReplayHud_;
    bool startTried_ = false;
    bool running_ = false;
    std::unique_ptr<CodePatch> renderPatch_;
};

}  // namespace rbr::ui::cegui
