#pragma once
// What the posix backend of platform/Window.h works on: the simulator plays the window system. Its main
// window handle (mainWindow() in the host image) points to a WindowRecord; the process-wide state that
// Win32 keeps outside any window (the cursor's display counter, the current cursor, the keyboard
// layout) is a WindowSystem that the simulator's executable exports under kWindowSystemEntry. The
// plug-in never links the simulator, so the backend finds it at run time; without one (unit tests,
// other hosts) the backend keeps a display counter of its own, no cursor and no keyboard.
#include <cstdint>

#include "platform/Window.h"

namespace rbr::platform::posix {

inline constexpr uint32_t kWindowMagic = 0x444E574B;  // "KWND": a window record, not some other pointer

struct WindowRecord {
    uint32_t magic = kWindowMagic;
    WindowProc procedure = nullptr;  // the procedure the system calls; subclassing replaces it
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
};

struct WindowSystem {
    int32_t displayCounter = 0;          // ShowCursor's counter: the cursor is drawn while it is >= 0
    uint32_t showCalls = 0;              // ShowCursor(TRUE) and ShowCursor(FALSE) calls so far
    uint32_t hideCalls = 0;
    CursorHandle cursor = nullptr;       // GetCursor
    uint32_t (*scanCode)(uint32_t virtualKey) = nullptr;  // MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)
};

// extern "C" WindowSystem* KorvaneWindowSystem(): exported by the program that plays the window system.
inline constexpr const char* kWindowSystemEntry = "KorvaneWindowSystem";
using WindowSystemEntry = WindowSystem* (*)();

}  // namespace rbr::platform::posix
