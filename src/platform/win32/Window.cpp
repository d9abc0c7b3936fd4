/*
 * Thin wrappers that carry the platform layer's window calls to the Win32 ANSI API. The
 * static_asserts tie the platform's own message, mouse-key flag and wheel constants to the Windows
 * values, so code that never includes windows.h can still compare raw message numbers and key
 * flags directly.
 */
#include "platform/Window.h"

#include <windows.h>

#include "platform/WindowMessages.h"

namespace rbr::platform {

// If any platform constant drifts from the Windows header, the build stops here instead of a
// handler silently missing its message.
static_assert(wm::KeyDown == WM_KEYDOWN && wm::KeyUp == WM_KEYUP && wm::Char == WM_CHAR);
static_assert(wm::MouseMove == WM_MOUSEMOVE && wm::MouseWheel == WM_MOUSEWHEEL && wm::MouseLeave == WM_MOUSELEAVE);
static_assert(wm::LButtonDown == WM_LBUTTONDOWN && wm::LButtonUp == WM_LBUTTONUP &&
              wm::LButtonDblClk == WM_LBUTTONDBLCLK);
static_assert(wm::RButtonDown == WM_RBUTTONDOWN && wm::RButtonUp == WM_RBUTTONUP);
static_assert(wm::MButtonDown == WM_MBUTTONDOWN && wm::MButtonUp == WM_MBUTTONUP);
static_assert(wm::MkLButton == MK_LBUTTON && wm::MkRButton == MK_RBUTTON && wm::MkShift == MK_SHIFT &&
              wm::MkControl == MK_CONTROL && wm::MkMButton == MK_MBUTTON);
static_assert(wm::WheelDelta == WHEEL_DELTA);

WindowProc replaceWindowProc(WindowHandle window, WindowProc procedure) {
    // A null handle returns null without calling the API, and the last error is then left as it
    // was.
    if (!window) return nullptr;
    // A result of 0 is a failure or a window without a procedure: the cleared last error lets a
    // caller that asks GetLastError tell them apart.
    SetLastError(0);
    LONG_PTR previous =
        SetWindowLongPtrA(static_cast<HWND>(window), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return reinterpret_cast<WindowProc>(previous);
}

MessageResult callWindowProc(WindowProc previous, WindowHandle window, uint32_t message, WParam wParam,
                             LParam lParam) {
    // A missing previous procedure yields 0 instead of a call through a null pointer.
    if (!previous) return 0;
    return CallWindowProcA(reinterpret_cast<WNDPROC>(previous), static_cast<HWND>(window), message, wParam, lParam);
}

// ShowCursor returns the display counter after the change, and the cursor is shown only while that
// counter is 0 or more, so hide and show calls must pair.
int showCursor(bool show) { return ShowCursor(show ? TRUE : FALSE); }

CursorHandle currentCursor() { return GetCursor(); }

// MAPVK_VK_TO_VSC gives 0 for a key without a scan code.
uint32_t virtualKeyToScanCode(uint32_t virtualKey) { return MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC); }

}  // namespace rbr::platform
