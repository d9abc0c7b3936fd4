#pragma once
// Win32 window messages and their parameter encoding, as numbers: the window hook decodes them and the
// simulator's window encodes them (the win32 backend checks the values against windows.h).
#include <cstdint>

namespace rbr::platform::wm {

inline constexpr uint32_t KeyDown = 0x0100;
inline constexpr uint32_t KeyUp = 0x0101;
inline constexpr uint32_t Char = 0x0102;
inline constexpr uint32_t MouseMove = 0x0200;
inline constexpr uint32_t LButtonDown = 0x0201;
inline constexpr uint32_t LButtonUp = 0x0202;
inline constexpr uint32_t LButtonDblClk = 0x0203;  // only for classes with CS_DBLCLKS, never sent here
inline constexpr uint32_t RButtonDown = 0x0204;
inline constexpr uint32_t RButtonUp = 0x0205;
inline constexpr uint32_t MButtonDown = 0x0207;
inline constexpr uint32_t MButtonUp = 0x0208;
inline constexpr uint32_t MouseWheel = 0x020A;
inline constexpr uint32_t MouseLeave = 0x02A3;

// Key state flags in wParam of mouse messages (MK_*).
inline constexpr uint32_t MkLButton = 0x0001;
inline constexpr uint32_t MkRButton = 0x0002;
inline constexpr uint32_t MkShift = 0x0004;
inline constexpr uint32_t MkControl = 0x0008;
inline constexpr uint32_t MkMButton = 0x0010;

// WM_MOUSEWHEEL: one notch; the signed delta is the high word of wParam (positive away from the user).
inline constexpr int WheelDelta = 120;

// WM_KEYDOWN / WM_KEYUP lParam: repeat count in bits 0-15, scan code in 16-23, extended key in 24,
// previous key state in 30, transition (1 = released) in 31.
inline constexpr uint32_t KeyExtendedBit = 1u << 24;
inline constexpr uint32_t KeyPreviousDownBit = 1u << 30;
inline constexpr uint32_t KeyReleasedBit = 1u << 31;

inline constexpr int64_t keyLParam(uint32_t scanCode, bool extended, bool wasDown, bool released,
                                   uint32_t repeat = 1) {
    return int64_t(int32_t((repeat & 0xFFFF) | ((scanCode & 0xFF) << 16) | (extended ? KeyExtendedBit : 0) |
                           (wasDown ? KeyPreviousDownBit : 0) | (released ? KeyReleasedBit : 0)));
}

// Mouse messages: x in the low word, y in the high word of lParam (client coordinates, except
// WM_MOUSEWHEEL: screen coordinates).
inline constexpr int64_t pointLParam(int x, int y) {
    return int64_t(int32_t((uint32_t(x) & 0xFFFF) | ((uint32_t(y) & 0xFFFF) << 16)));
}
inline constexpr uint16_t lowWord(uint64_t value) { return uint16_t(value & 0xFFFF); }
inline constexpr uint16_t highWord(uint64_t value) { return uint16_t((value >> 16) & 0xFFFF); }

}  // namespace rbr::platform::wm
