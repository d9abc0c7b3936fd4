/*
 * Copies the host window's input messages into a GuiInput, then hands each message unchanged to
 * the procedure it replaced. The active hook and that procedure sit in function-local statics read
 * by the static replacement procedure, so forwarding outlives the hook, and cursorHidden_ keeps
 * show and hide calls paired.
 */
#include "ui/cegui/core/WindowHook.h"

#include "platform/FloatEnvironment.h"
#include "platform/WindowMessages.h"

namespace rbr::ui::cegui {

namespace {
// Set by the first hook built while it is null; only that hook's destructor clears it.
WindowHook*& activeHook() {
    static WindowHook* hook = nullptr;
    return hook;
}
// The procedure the active hook replaced, kept past the hook: the replacement stays installed.
platform::WindowProc& hostProc() {
    static platform::WindowProc proc = nullptr;
    return proc;
}
}  // namespace

WindowHook::WindowHook(platform::WindowHandle window, GuiInput& input)
    : window_(window), input_(input), savedCursor_(platform::currentCursor()) {
    if (!activeHook()) activeHook() = this;
    if (window) previousProc_ = platform::replaceWindowProc(window, &WindowHook::hookedWindowProc);
    // Only the active hook's replaced procedure becomes the forwarding target; a later hook leaves
    // it alone.
    if (activeHook() == this) hostProc() = previousProc_;
}

// Only at process exit: the procedure stays installed and then forwards without translating.
WindowHook::~WindowHook() {
    if (activeHook() == this) activeHook() = nullptr;
}

void WindowHook::updateCursor() {
    // With no cursor recorded at construction, the cursor is never shown or hidden here.
    if (!savedCursor_) return;
    const bool active = input_.guiActive();
    if (active && !cursorHidden_) {
        cursorHidden_ = true;
        platform::showCursor(false);
    } else if (!active && cursorHidden_) {
        cursorHidden_ = false;
        platform::showCursor(true);
    }
}

uint32_t WindowHook::keyScanCode(platform::WParam wParam, platform::LParam lParam) {
    const uint32_t bits = uint32_t(lParam);
    // When any of lParam's bits 24 to 27 is set, the code comes from the virtual key with 0x80
    // added: a converted 0x48 gives 0xC8.
    if (bits & 0x0F000000u) return (platform::virtualKeyToScanCode(uint32_t(wParam)) | 0x80u) & 0xFFu;
    // Otherwise the code is lParam's bits 16 to 23: 0x001E0001 gives 0x1E.
    return (bits >> 16) & 0xFFu;
}

void WindowHook::translate(uint32_t message, platform::WParam wParam, platform::LParam lParam) {
    namespace wm = platform::wm;
    switch (message) {
    case wm::KeyDown: input_.keyDown(keyScanCode(wParam, lParam)); break;
    case wm::KeyUp: input_.keyUp(keyScanCode(wParam, lParam)); break;
    case wm::Char: input_.character(uint32_t(wParam)); break;
    case wm::MouseMove:
        updateCursor();
        input_.mousePosition(float(wm::lowWord(uint64_t(lParam))), float(wm::highWord(uint64_t(lParam))));
        break;
    case wm::LButtonDown: input_.mouseButton(0, true); break;
    case wm::LButtonUp: input_.mouseButton(0, false); break;
    case wm::RButtonDown: input_.mouseButton(1, true); break;
    case wm::RButtonUp: input_.mouseButton(1, false); break;
    case wm::MButtonDown: input_.mouseButton(2, true); break;
    case wm::MButtonUp: input_.mouseButton(2, false); break;
    // The signed cast reads a high word of 0xFF88 as -120, not 65416.
    case wm::MouseWheel: input_.wheel(int16_t(wm::highWord(uint64_t(wParam))) / float(wm::WheelDelta)); break;
    case wm::MouseLeave:
        if (savedCursor_ && cursorHidden_) {
            cursorHidden_ = false;
            platform::showCursor(true);
        }
        break;
    default: break;
    }
}

platform::MessageResult RBR_WINAPI WindowHook::hookedWindowProc(platform::WindowHandle window, uint32_t message,
                                                                platform::WParam wParam, platform::LParam lParam) {
    if (WindowHook* hook = activeHook()) {
        try {
            // The translation runs inside an OwnFloatEnvironment scope that ends before the host's
            // procedure is called.
            const platform::OwnFloatEnvironment floats;
            hook->translate(message, wParam, lParam);
        } catch (...) {
            // The GUI's trouble is not the host's: the message still goes on.
        }
    }
    // Once the active hook is gone, this forwarding is all the procedure does.
    return platform::callWindowProc(hostProc(), window, message, wParam, lParam);
}

}  // namespace rbr::ui::cegui
