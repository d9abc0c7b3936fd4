#pragma once
// The modal message box: a title, a word-wrapped text and one button. Shown while the UI mode bit
// ModeMessageBox is set, so the GUI (and its cursor) is active while a message is on screen.
#include <string>

namespace CEGUI {
class Window;
class FrameWindow;
class EventArgs;
}  // namespace CEGUI

namespace rbr::ui::cegui {

class MessageBoxWindow {
public:
    // Built on the first call; needs the running GUI.
    static MessageBoxWindow& getInstance();

    // Both texts are already translated (UTF-8). A message shown while one is on screen replaces it.
    void show(const std::string& text, const std::string& title);

    CEGUI::FrameWindow* frame() const { return frame_; }
    CEGUI::Window* button() const { return button_; }
    CEGUI::Window* textWindow() const { return text_; }

private:
    MessageBoxWindow();
    bool onModeChanged(const CEGUI::EventArgs& args);
    bool onOk(const CEGUI::EventArgs& args);

    CEGUI::FrameWindow* frame_;
    CEGUI::Window* button_;
    CEGUI::Window* text_;
};

}  // namespace rbr::ui::cegui
