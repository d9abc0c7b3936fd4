/*
 * Maps keyboard keys between a name, a Windows virtual-key code, a scan code, an extended flag and
 * an SDL scancode, all kept in one fixed table. Each lookup scans that table in order and returns
 * the first match, or null when nothing matches. keyForCharacter turns a typed character into a
 * key plus whether Shift must be held, using the US layout. Shifted punctuation is first mapped
 * back to its base character. Letters and digits then resolve through their virtual keys, and the
 * remaining punctuation resolves through key names.
 */
#include "Keyboard.h"

#include <strings.h>

#include <cstring>
#include <iterator>

namespace sim {

namespace {

// The first entry of a virtual key is the position MapVirtualKey reports for it.
const Key kKeys[] = {
    {"Escape", 0x1B, 0x01, false, SDL_SCANCODE_ESCAPE},
    {"1", '1', 0x02, false, SDL_SCANCODE_1}, {"2", '2', 0x03, false, SDL_SCANCODE_2},
    {"3", '3', 0x04, false, SDL_SCANCODE_3}, {"4", '4', 0x05, false, SDL_SCANCODE_4},
    {"5", '5', 0x06, false, SDL_SCANCODE_5}, {"6", '6', 0x07, false, SDL_SCANCODE_6},
    {"7", '7', 0x08, false, SDL_SCANCODE_7}, {"8", '8', 0x09, false, SDL_SCANCODE_8},
    {"9", '9', 0x0A, false, SDL_SCANCODE_9}, {"0", '0', 0x0B, false, SDL_SCANCODE_0},
    {"Minus", 0xBD, 0x0C, false, SDL_SCANCODE_MINUS}, {"Equals", 0xBB, 0x0D, false, SDL_SCANCODE_EQUALS},
    {"Backspace", 0x08, 0x0E, false, SDL_SCANCODE_BACKSPACE}, {"Tab", 0x09, 0x0F, false, SDL_SCANCODE_TAB},
    {"Q", 'Q', 0x10, false, SDL_SCANCODE_Q}, {"W", 'W', 0x11, false, SDL_SCANCODE_W},
    {"E", 'E', 0x12, false, SDL_SCANCODE_E}, {"R", 'R', 0x13, false, SDL_SCANCODE_R},
    {"T", 'T', 0x14, false, SDL_SCANCODE_T}, {"Y", 'Y', 0x15, false, SDL_SCANCODE_Y},
    {"U", 'U', 0x16, false, SDL_SCANCODE_U}, {"I", 'I', 0x17, false, SDL_SCANCODE_I},
    {"O", 'O', 0x18, false, SDL_SCANCODE_O}, {"P", 'P', 0x19, false, SDL_SCANCODE_P},
    {"LeftBracket", 0xDB, 0x1A, false, SDL_SCANCODE_LEFTBRACKET},
    {"RightBracket", 0xDD, 0x1B, false, SDL_SCANCODE_RIGHTBRACKET},
    {"Return", 0x0D, 0x1C, false, SDL_SCANCODE_RETURN},
    {"Control", 0x11, 0x1D, false, SDL_SCANCODE_LCTRL},
    {"A", 'A', 0x1E, false, SDL_SCANCODE_A}, {"S", 'S', 0x1F, false, SDL_SCANCODE_S},
    {"D", 'D', 0x20, false, SDL_SCANCODE_D}, {"F", 'F', 0x21, false, SDL_SCANCODE_F},
    {"G", 'G', 0x22, false, SDL_SCANCODE_G}, {"H", 'H', 0x23, false, SDL_SCANCODE_H},
    {"J", 'J', 0x24, false, SDL_SCANCODE_J}, {"K", 'K', 0x25, false, SDL_SCANCODE_K},
    {"L", 'L', 0x26, false, SDL_SCANCODE_L},
    {"Semicolon", 0xBA, 0x27, false, SDL_SCANCODE_SEMICOLON},
    {"Apostrophe", 0xDE, 0x28, false, SDL_SCANCODE_APOSTROPHE},
    {"Grave", 0xC0, 0x29, false, SDL_SCANCODE_GRAVE},
    {"Shift", 0x10, 0x2A, false, SDL_SCANCODE_LSHIFT},
    {"Backslash", 0xDC, 0x2B, false, SDL_SCANCODE_BACKSLASH},
    {"Z", 'Z', 0x2C, false, SDL_SCANCODE_Z}, {"X", 'X', 0x2D, false, SDL_SCANCODE_X},
    {"C", 'C', 0x2E, false, SDL_SCANCODE_C}, {"V", 'V', 0x2F, false, SDL_SCANCODE_V},
    {"B", 'B', 0x30, false, SDL_SCANCODE_B}, {"N", 'N', 0x31, false, SDL_SCANCODE_N},
    {"M", 'M', 0x32, false, SDL_SCANCODE_M},
    {"Comma", 0xBC, 0x33, false, SDL_SCANCODE_COMMA}, {"Period", 0xBE, 0x34, false, SDL_SCANCODE_PERIOD},
    {"Slash", 0xBF, 0x35, false, SDL_SCANCODE_SLASH},
    {"RightShift", 0x10, 0x36, false, SDL_SCANCODE_RSHIFT},
    {"KeypadMultiply", 0x6A, 0x37, false, SDL_SCANCODE_KP_MULTIPLY},
    {"Space", 0x20, 0x39, false, SDL_SCANCODE_SPACE}, {"CapsLock", 0x14, 0x3A, false, SDL_SCANCODE_CAPSLOCK},
    {"F1", 0x70, 0x3B, false, SDL_SCANCODE_F1}, {"F2", 0x71, 0x3C, false, SDL_SCANCODE_F2},
    {"F3", 0x72, 0x3D, false, SDL_SCANCODE_F3}, {"F4", 0x73, 0x3E, false, SDL_SCANCODE_F4},
    {"F5", 0x74, 0x3F, false, SDL_SCANCODE_F5}, {"F6", 0x75, 0x40, false, SDL_SCANCODE_F6},
    {"F7", 0x76, 0x41, false, SDL_SCANCODE_F7}, {"F8", 0x77, 0x42, false, SDL_SCANCODE_F8},
    {"F9", 0x78, 0x43, false, SDL_SCANCODE_F9}, {"F10", 0x79, 0x44, false, SDL_SCANCODE_F10},
    {"F11", 0x7A, 0x57, false, SDL_SCANCODE_F11}, {"F12", 0x7B, 0x58, false, SDL_SCANCODE_F12},
    {"NumLock", 0x90, 0x45, false, SDL_SCANCODE_NUMLOCKCLEAR},
    {"Keypad7", 0x67, 0x47, false, SDL_SCANCODE_KP_7}, {"Keypad8", 0x68, 0x48, false, SDL_SCANCODE_KP_8},
    {"Keypad9", 0x69, 0x49, false, SDL_SCANCODE_KP_9},
    {"KeypadMinus", 0x6D, 0x4A, false, SDL_SCANCODE_KP_MINUS},
    {"Keypad4", 0x64, 0x4B, false, SDL_SCANCODE_KP_4}, {"Keypad5", 0x65, 0x4C, false, SDL_SCANCODE_KP_5},
    {"Keypad6", 0x66, 0x4D, false, SDL_SCANCODE_KP_6},
    {"KeypadPlus", 0x6B, 0x4E, false, SDL_SCANCODE_KP_PLUS},
    {"Keypad1", 0x61, 0x4F, false, SDL_SCANCODE_KP_1}, {"Keypad2", 0x62, 0x50, false, SDL_SCANCODE_KP_2},
    {"Keypad3", 0x63, 0x51, false, SDL_SCANCODE_KP_3}, {"Keypad0", 0x60, 0x52, false, SDL_SCANCODE_KP_0},
    {"KeypadPeriod", 0x6E, 0x53, false, SDL_SCANCODE_KP_PERIOD},
    // The 0xE0 keys.
    {"KeypadEnter", 0x0D, 0x1C, true, SDL_SCANCODE_KP_ENTER},
    {"RightControl", 0x11, 0x1D, true, SDL_SCANCODE_RCTRL},
    {"KeypadDivide", 0x6F, 0x35, true, SDL_SCANCODE_KP_DIVIDE},
    {"Home", 0x24, 0x47, true, SDL_SCANCODE_HOME}, {"Up", 0x26, 0x48, true, SDL_SCANCODE_UP},
    {"PageUp", 0x21, 0x49, true, SDL_SCANCODE_PAGEUP}, {"Left", 0x25, 0x4B, true, SDL_SCANCODE_LEFT},
    {"Right", 0x27, 0x4D, true, SDL_SCANCODE_RIGHT}, {"End", 0x23, 0x4F, true, SDL_SCANCODE_END},
    {"Down", 0x28, 0x50, true, SDL_SCANCODE_DOWN}, {"PageDown", 0x22, 0x51, true, SDL_SCANCODE_PAGEDOWN},
    {"Insert", 0x2D, 0x52, true, SDL_SCANCODE_INSERT}, {"Delete", 0x2E, 0x53, true, SDL_SCANCODE_DELETE},
};

// US layout: what Shift with a key types.
struct Shifted {
    // The character produced when Shift is held on the key.
    char32_t typed;
    // The same key's character without Shift; keyForCharacter replaces the typed character with
    // this and resolves it through the digit branch or kTyped, both of which cover every base
    // listed here.
    char32_t base;
};
// Only the digit row and punctuation are listed; letters get their Shift from their case in
// keyForCharacter instead.
const Shifted kShifted[] = {{'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'}, {'%', '5'}, {'^', '6'},
                            {'&', '7'}, {'*', '8'}, {'(', '9'}, {')', '0'}, {'_', '-'}, {'+', '='},
                            {'{', '['}, {'}', ']'}, {':', ';'}, {'"', '\''}, {'~', '`'}, {'|', '\\'},
                            {'<', ','}, {'>', '.'}, {'?', '/'}};
// Unshifted punctuation and its key.
struct Typed {
    // The character as typed without any modifier.
    char32_t typed;
    // A name from kKeys, resolved with keyByName, so it must match an entry there (case is
    // ignored).
    const char* key;
};
// Space, tab and newline go through this table too, so '\n' types Return and '\t' types Tab.
const Typed kTyped[] = {{' ', "Space"},      {'-', "Minus"},     {'=', "Equals"},      {'[', "LeftBracket"},
                        {']', "RightBracket"}, {';', "Semicolon"}, {'\'', "Apostrophe"}, {'`', "Grave"},
                        {'\\', "Backslash"}, {',', "Comma"},     {'.', "Period"},      {'/', "Slash"},
                        {'\t', "Tab"},       {'\n', "Return"}};

}  // namespace

// strcasecmp makes the match case-insensitive, so "escape" and "ESCAPE" both find Escape; an
// unknown name yields null.
const Key* keyByName(const std::string& name) {
    for (const Key& k : kKeys)
        if (strcasecmp(k.name, name.c_str()) == 0) return &k;
    return nullptr;
}

// Linear scan returning the first entry whose SDL scancode matches, or null when none does.
const Key* keyBySdl(SDL_Scancode code) {
    for (const Key& k : kKeys)
        if (k.sdl == code) return &k;
    return nullptr;
}

// Several entries share a virtual key (0x10 for Shift and RightShift, 0x11 for both Controls, 0x0D
// for Return and KeypadEnter); the first in table order wins, so 0x10 yields Shift with scan code
// 0x2A.
const Key* keyByVirtualKey(uint32_t virtualKey) {
    for (const Key& k : kKeys)
        if (k.virtualKey == virtualKey) return &k;
    return nullptr;
}

// Example: 0x0D finds Return and gives 0x1C; an unknown virtual key gives 0, which no entry uses.
uint32_t scanCodeOfVirtualKey(uint32_t virtualKey) {
    const Key* k = keyByVirtualKey(virtualKey);
    return k ? k->scanCode : 0;
}

// shift is always written: true when the character needs Shift held, false otherwise, including
// when null is returned.
const Key* keyForCharacter(char32_t c, bool& shift) {
    shift = false;
    // Example: '!' sets shift and becomes '1', which the digit branch resolves to key "1".
    for (const Shifted& s : kShifted)
        if (s.typed == c) {
            shift = true;
            c = s.base;
            break;
        }
    // Letter virtual keys are the upper-case ASCII codes, so 'a' is looked up as 0x41 and needs no
    // Shift.
    if (c >= 'a' && c <= 'z') return keyByVirtualKey(uint32_t(c - 'a' + 'A'));
    // An upper-case letter is the same key with Shift held, e.g. 'Q' gives key Q with shift true.
    if (c >= 'A' && c <= 'Z') {
        shift = true;
        return keyByVirtualKey(uint32_t(c));
    }
    // Digit virtual keys equal the ASCII digits; the keypad digits use 0x60 to 0x69, so they never
    // match here.
    if (c >= '0' && c <= '9') return keyByVirtualKey(uint32_t(c));
    // Anything else must be unshifted punctuation or whitespace from kTyped; any other character
    // returns null.
    for (const Typed& t : kTyped)
        if (t.typed == c) return keyByName(t.key);
    return nullptr;
}

}  // namespace sim
