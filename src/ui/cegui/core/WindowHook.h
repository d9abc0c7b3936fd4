#pragma once
// The host window's procedure, replaced: keyboard, character, mouse and wheel messages are copied into
// the GUI, then every message goes on unchanged to the host's previous procedure. While a GUI mode is
// active the system cursor is hidden (the GUI draws its own); show and hide calls stay paired.
#include <cstdint>

#include "platform/Window.h"

namespace rbr::ui::cegui {

// Where the hook puts the input: the GUI library's injection calls.
class GuiInput {
public:
    virtual ~GuiInput() = default;
    virtual void keyDown(uint32_t scanCode) = 0;
    virtual void keyUp(uint32_t scanCode) = 0;
    virtual void character(uint32_t code) = 0;
    virtual void mousePosition(float x, float y) = 0;
    virtual void mouseButton(int button, bool down) = 0;  // 0 left, 1 right, 2 middle
    virtual void wheel(float notches) = 0;
    // Whether any UI mode is set (the GUI is active).
    virtual bool guiActive() const = 0;
};

class WindowHook {
public:
    // Subclasses `window` (nothing when null) and records the current cursor. The first hook made is
    // the one the replacement procedure serves; the procedure is never removed, and once that hook is
    // gone it hands every message on untranslated.
    WindowHook(platform::WindowHandle window, GuiInput& input);
    ~WindowHook();
    WindowHook(const WindowHook&) = delete;
    WindowHook& operator=(const WindowHook&) = delete;

    // Hides the system cursor once when the GUI became active, shows it once when it is no more.
    void updateCursor();

    platform::WindowProc previousProc() const { return previousProc_; }
    bool cursorHidden() const { return cursorHidden_; }

    // The replacement procedure.
    static platform::MessageResult RBR_WINAPI hookedWindowProc(platform::WindowHandle window, uint32_t message,
                                                               platform::WParam wParam, platform::LParam lParam);
    // The GUI's key code of a key message: the scan code, with 0x80 set for extended keys.
    static uint32_t keyScanCode(platform::WParam wParam, platform::LParam lParam);

    // Copies one message into the GUI (no forwarding).
    void translate(uint32_t message, platform::WParam wParam, platform::LParam lParam);

private:
    platform::WindowProc previousProc_ = nullptr;
    platform::WindowHandle window_;
    GuiInput& input_;
    bool cursorHidden_ = false;
    platform::CursorHandle savedCursor_;
};

}  // namespace rbr::ui::cegui
