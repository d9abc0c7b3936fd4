#pragma once
// The host's main window as the plug-in's window hook sees it: subclassing (replace the procedure and
// keep the previous one), calling a previous procedure, the cursor and its display counter, and the
// keyboard's virtual-key to scan-code mapping. Win32 semantics on both backends: the win32 backend is
// the real API; the posix backend works on the simulator's window record (platform/posix/WindowRecord.h).
// The tick count the GUI's time pulses use is tickCount() in platform/Clock.h.
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define RBR_WINAPI __stdcall
#else
#define RBR_WINAPI
#endif

namespace rbr::platform {

using WindowHandle = void*;     // HWND
using CursorHandle = void*;     // HCURSOR
using MessageResult = intptr_t; // LRESULT
using WParam = uintptr_t;       // WPARAM
using LParam = intptr_t;        // LPARAM
// WNDPROC: the same calling convention as the system's window procedures.
using WindowProc = MessageResult(RBR_WINAPI*)(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

// Like SetWindowLongPtrA(window, GWLP_WNDPROC, procedure) after clearing the thread's last error: the
// window's previous procedure, or null when the window is null or not a window (nothing is replaced).
WindowProc replaceWindowProc(WindowHandle window, WindowProc procedure);

// Like CallWindowProcA: calls `previous` with the message; 0 when `previous` is null.
MessageResult callWindowProc(WindowProc previous, WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

// Like ShowCursor: adds 1 (show) or subtracts 1 (hide) from the display counter and returns the new
// count; the cursor is drawn while the count is 0 or more. Calls must be paired to restore it.
int showCursor(bool show);

// Like GetCursor: the cursor currently set, whether shown or not; null when there is none.
CursorHandle currentCursor();

// Like MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC): the scan code of a virtual key, without the 0xE0
// prefix of extended keys (the right arrow gives 0x4D); 0 for a key the keyboard does not have.
uint32_t virtualKeyToScanCode(uint32_t virtualKey);

}  // namespace rbr::platform
