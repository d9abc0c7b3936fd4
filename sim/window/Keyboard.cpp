/*
 * Keeps one table of keys with their script names, virtual keys, scan codes and HID usages, and
 * finds a key in it by a linear search on any of those fields. Each search returns the first
 * matching entry, so the table's order decides which entry wins where a virtual key appears more
 * than once. keyForCharacter builds on keyByVirtualKey and keyByName: it first undoes Shift
 * through the shifted table, then resolves letters and digits by their virtual keys and the
 * remaining punctuation by key name.
 */
#include "window/Keyboard.h"

#include <strings.h>

#include <cstring>
#include <iterator>

namespace sim {

namespace {

// The first entry of a virtual key is the position MapVirtualKey reports for it.
const Key kKeys[] = {
    {"Escape", 0x1B, 0x01, false, 0x29},
    {"1", '1', 0x02, false, 0x1E}, {"2", '2', 0x03, false, 0x1F},
    {"3", '3', 0x04, false, 0x20}, {"4", '4', 0x05, false, 0x21},
    {"5", '5', 0x06, false, 0x22}, {"6", '6', 0x07, false, 0x23},
    {"7", '7', 0x08, false, 0x24}, {"8", '8', 0x09, false, 0x25},
    {"9", '9', 0x0A, false, 0x26}, {"0", '0', 0x0B, false, 0x27},
    {"Minus", 0xBD, 0x0C, false, 0x2D}, {"Equals", 0xBB, 0x0D, false, 0x2E},
    {"Backspace", 0x08, 0x0E, false, 0x2A}, {"Tab", 0x09, 0x0F, false, 0x2B},
    {"Q", 'Q', 0x10, false, 0x14}, {"W", 'W', 0x11, false, 0x1A},
    {"E", 'E', 0x12, false, 0x08}, {"R", 'R', 0x13, false, 0x15},
    {"T", 'T', 0x14, false, 0x17}, {"Y", 'Y', 0x15, false, 0x1C},
    {"U", 'U', 0x16, false, 0x18}, {"I", 'I', 0x17, false, 0x0C},
    {"O", 'O', 0x18, false, 0x12}, {"P", 'P', 0x19, false, 0x13},
    {"LeftBracket", 0xDB, 0x1A, false, 0x2F},
    {"RightBracket", 0xDD, 0x1B, false, 0x30},
    {"Return", 0x0D, 0x1C, false, 0x28},
    {"Control", 0x11, 0x1D, false, 0xE0},
    {"A", 'A', 0x1E, false, 0x04}, {"S", 'S', 0x1F, false, 0x16},
    {"D", 'D', 0x20, false, 0x07}, {"F", 'F', 0x21, false, 0x09},
    {"G", 'G', 0x22, false, 0x0A}, {"H", 'H', 0x23, false, 0x0B},
    {"J", 'J', 0x24, false, 0x0D}, {"K", 'K', 0x25, false, 0x0E},
    {"L", 'L', 0x26, false, 0x0F},
    {"Semicolon", 0xBA, 0x27, false, 0x33},
    {"Apostrophe", 0xDE, 0x28, false, 0x34},
    {"Grave", 0xC0, 0x29, false, 0x35},
    {"Shift", 0x10, 0x2A, false, 0xE1},
    {"Backslash", 0xDC, 0x2B, false, 0x31},
    {"Z", 'Z', 0x2C, false, 0x1D}, {"X", 'X', 0x2D, false, 0x1B},
    {"C", 'C', 0x2E, false, 0x06}, {"V", 'V', 0x2F, false, 0x19},
    {"B", 'B', 0x30, false, 0x05}, {"N", 'N', 0x31, false, 0x11},
    {"M", 'M', 0x32, false, 0x10},
    {"Comma", 0xBC, 0x33, false, 0x36}, {"Period", 0xBE, 0x34, false, 0x37},
    {"Slash", 0xBF, 0x35, false, 0x38},
    {"RightShift", 0x10, 0x36, false, 0xE5},
    {"KeypadMultiply", 0x6A, 0x37, false, 0x55},
    {"Space", 0x20, 0x39, false, 0x2C}, {"CapsLock", 0x14, 0x3A, false, 0x39},
    {"F1", 0x70, 0x3B, false, 0x3A}, {"F2", 0x71, 0x3C, false, 0x3B},
    {"F3", 0x72, 0x3D, false, 0x3C}, {"F4", 0x73, 0x3E, false, 0x3D},
    {"F5", 0x74, 0x3F, false, 0x3E}, {"F6", 0x75, 0x40, false, 0x3F},
    {"F7", 0x76, 0x41, false, 0x40}, {"F8", 0x77, 0x42, false, 0x41},
    {"F9", 0x78, 0x43, false, 0x42}, {"F10", 0x79, 0x44, false, 0x43},
    {"F11", 0x7A, 0x57, false, 0x44}, {"F12", 0x7B, 0x58, false, 0x45},
    {"NumLock", 0x90, 0x45, false, 0x53},
    {"Keypad7", 0x67, 0x47, false, 0x5F}, {"Keypad8", 0x68, 0x48, false, 0x60},
    {"Keypad9", 0x69, 0x49, false, 0x61},
    {"KeypadMinus", 0x6D, 0x4A, false, 0x56},
    {"Keypad4", 0x64, 0x4B, false, 0x5C}, {"Keypad5", 0x65, 0x4C, false, 0x5D},
    {"Keypad6", 0x66, 0x4D, false, 0x5E},
    {"KeypadPlus", 0x6B, 0x4E, false, 0x57},
    {"Keypad1", 0x61, 0x4F, false, 0x59}, {"Keypad2", 0x62, 0x50, false, 0x5A},
    {"Keypad3", 0x63, 0x51, false, 0x5B}, {"Keypad0", 0x60, 0x52, false, 0x62},
    {"KeypadPeriod", 0x6E, 0x53, false, 0x63},
    // The 0xE0 keys.
    {"KeypadEnter", 0x0D, 0x1C, true, 0x58},
    {"RightControl", 0x11, 0x1D, true, 0xE4},
    {"KeypadDivide", 0x6F, 0x35, true, 0x54},
    {"Home", 0x24, 0x47, true, 0x4A}, {"Up", 0x26, 0x48, true, 0x52},
    {"PageUp", 0x21, 0x49, true, 0x4B}, {"Left", 0x25, 0x4B, true, 0x50},
    {"Right", 0x27, 0x4D, true, 0x4F}, {"End", 0x23, 0x4F, true, 0x4D},
    {"Down", 0x28, 0x50, true, 0x51}, {"PageDown", 0x22, 0x51, true, 0x4E},
    {"Insert", 0x2D, 0x52, true, 0x49}, {"Delete", 0x2E, 0x53, true, 0x4C},
};

// US layout: what Shift with a key types.
struct Shifted {
    // The character typed with Shift held.
    char32_t typed;
    // The character the same key types without Shift, which keyForCharacter then looks up as a
    // digit or as punctuation.
    char32_t base;
};
const Shifted kShifted[] = {{'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'}, {'%', '5'}, {'^', '6'},
                            {'&', '7'}, {'*', '8'}, {'(', '9'}, {')', '0'}, {'_', '-'}, {'+', '='},
                            {'{', '['}, {'}', ']'}, {':', ';'}, {'"', '\''}, {'~', '`'}, {'|', '\\'},
                            {'<', ','}, {'>', '.'}, {'?', '/'}};
// Unshifted punctuation and its key.
struct Typed {
    char32_t typed;
    const char* key;
};
// Each name here has to match a name in kKeys (ignoring case), or keyByName finds nothing and the
// character has no key.
const Typed kTyped[] = {{' ', "Space"},      {'-', "Minus"},     {'=', "Equals"},      {'[', "LeftBracket"},
                        {']', "RightBracket"}, {';', "Semicolon"}, {'\'', "Apostrophe"}, {'`', "Grave"},
                        {'\\', "Backslash"}, {',', "Comma"},     {'.', "Period"},      {'/', "Slash"},
                        {'\t', "Tab"},       {'\n', "Return"}};

}  // namespace

// Case-insensitive, so "escape" and "ESCAPE" both find Escape; an unknown or empty name gives
// null.
const Key* keyByName(const std::string& name) {
    for (const Key& k : kKeys)
        if (strcasecmp(k.name, name.c_str()) == 0) return &k;
    return nullptr;
}

// The first entry with the usage, or null when no entry has it.
const Key* keyByHidUsage(uint32_t usage) {
    for (const Key& k : kKeys)
        if (k.hidUsage == usage) return &k;
    return nullptr;
}

// Where a virtual key is listed twice, the earlier entry is returned; scanCodeOfVirtualKey relies
// on this to report the first position.
const Key* keyByVirtualKey(uint32_t virtualKey) {
    for (const Key& k : kKeys)
        if (k.virtualKey == virtualKey) return &k;
    return nullptr;
}

uint32_t scanCodeOfVirtualKey(uint32_t virtualKey) {
    const Key* k = keyByVirtualKey(virtualKey);
    // 0 for a virtual key missing from the table, as MapVirtualKey reports a key it cannot
    // translate.
    return k ? k->scanCode : 0;
}

const Key* keyForCharacter(char32_t c, bool& shift) {
    // Cleared first so that a null result never leaves Shift set from an earlier call.
    shift = false;
    for (const Shifted& s : kShifted)
        if (s.typed == c) {
            shift = true;
            c = s.base;
            break;
        }
    // Letter virtual keys equal the capital's character code, so 'q' becomes 'Q' and finds Q
    // without Shift.
    if (c >= 'a' && c <= 'z') return keyByVirtualKey(uint32_t(c - 'a' + 'A'));
    // A capital is the same key with Shift: 'Q' finds Q and sets Shift.
    if (c >= 'A' && c <= 'Z') {
        shift = true;
        return keyByVirtualKey(uint32_t(c));
    }
    // Digit virtual keys equal the digits' character codes.
    if (c >= '0' && c <= '9') return keyByVirtualKey(uint32_t(c));
    // Space, Tab, newline and unshifted punctuation go by key name; a base character from the
    // Shift table arrives here with Shift still set.
    for (const Typed& t : kTyped)
        if (t.typed == c) return keyByName(t.key);
    // Any other character, such as one outside ASCII, has no key.
    return nullptr;
}

}  // namespace sim
