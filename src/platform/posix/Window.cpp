/*
 * Implements the window functions on the host's WindowRecord and WindowSystem structures. Window
 * calls act only on handles whose record carries the magic tag. Cursor and keyboard calls go
 * through the WindowSystem the host exports, which is looked up by symbol name. Show and hide
 * counting falls back to a local WindowSystem when the host exports none.
 */
#include "platform/Window.h"

#include <dlfcn.h>

#include "platform/posix/WindowRecord.h"

namespace rbr::platform {
namespace {

using posix::WindowRecord;
using posix::WindowSystem;

// The window system of the program we run in, looked up until found.
WindowSystem* windowSystem() {
    static WindowSystem* found = nullptr;
    // A failed lookup is not stored, so each call tries again; a found pointer is kept for the
    // rest of the process.
    if (!found) {
        auto entry = reinterpret_cast<posix::WindowSystemEntry>(dlsym(RTLD_DEFAULT, posix::kWindowSystemEntry));
        if (entry) found = entry();
    }
    return found;
}

// Without a window system the display counter is still a process-wide one.
WindowSystem& ownSystem() {
    static WindowSystem own;
    return own;
}

WindowRecord* windowRecord(WindowHandle window) {
    auto* record = static_cast<WindowRecord*>(window);
    // A null handle, or one without kWindowMagic in its first field, gives null, so
    // replaceWindowProc then changes nothing.
    return record && record->magic == posix::kWindowMagic ? record : nullptr;
}

}  // namespace

WindowProc replaceWindowProc(WindowHandle window, WindowProc procedure) {
    WindowRecord* record = windowRecord(window);
    if (!record) return nullptr;
    WindowProc previous = record->procedure;
    record->procedure = procedure;
    return previous;
}

MessageResult callWindowProc(WindowProc previous, WindowHandle window, uint32_t message, WParam wParam,
                             LParam lParam) {
    return previous ? previous(window, message, wParam, lParam) : 0;
}

int showCursor(bool show) {
    WindowSystem* system = windowSystem();
    WindowSystem& s = system ? *system : ownSystem();
    // The counter is returned after the change: starting from 0, a hide gives -1 and a show then
    // gives 0.
    if (show) {
        ++s.showCalls;
        return ++s.displayCounter;
    }
    ++s.hideCalls;
    return --s.displayCounter;
}

CursorHandle currentCursor() {
    WindowSystem* system = windowSystem();
    return system ? system->cursor : nullptr;
}

uint32_t virtualKeyToScanCode(uint32_t virtualKey) {
    WindowSystem* system = windowSystem();
    // Gives 0 when there is no window system or it supplies no scanCode function.
    return system && system->scanCode ? system->scanCode(virtualKey) : 0;
}

}  // namespace rbr::platform
