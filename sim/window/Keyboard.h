#pragma once
// The simulated window system's keyboard: a US layout of set-1 scan codes and Win32 virtual keys, the
// key names scripts use, and the USB HID usage of each key (what a real keyboard reports; SDL's scan
// codes are these numbers).
#include <cstdint>
#include <string>

namespace sim {

struct Key {
    const char* name;      // script name, matched ignoring case
    uint32_t virtualKey;   // VK_*
    uint32_t scanCode;     // set-1 make code without the 0xE0 prefix
    bool extended;         // the 0xE0 keys: bit 24 of the key messages' lParam
    uint32_t hidUsage;     // USB HID keyboard page usage ID
};

const Key* keyByName(const std::string& name);
const Key* keyByHidUsage(uint32_t usage);
const Key* keyByVirtualKey(uint32_t virtualKey);

// MapVirtualKeyA(vk, MAPVK_VK_TO_VSC): the scan code of the key's first (non-extended) position.
uint32_t scanCodeOfVirtualKey(uint32_t virtualKey);

// The key that types `c` on the US layout and whether Shift is held for it; null when none does.
const Key* keyForCharacter(char32_t c, bool& shift);

}  // namespace sim
