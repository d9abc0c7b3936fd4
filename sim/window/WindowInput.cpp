#include "window/WindowInput.h"

#include <set>
#include <string>

#include "window/GameWindow.h"
#include "platform/WindowMessages.h"

namespace sim {

namespace wm = rbr::platform::wm;
using rbr::platform::LParam;
using rbr::platform::WParam;

namespace {

struct InputState {
    int x = 0, y = 0;
    uint32_t buttons = 0;           // MK_ flags of the held buttons
    std::set<uint32_t> keysDown;    // by scan code and extended bit
    LParam typingKey = 0;           // lParam of the key down whose characters come now (WM_CHAR repeats it)
    bool shift = false, control = false;
};

InputState& state() {
    static InputState s;
    return s;
}

uint32_t keyState() {
    const InputState& s = state();
    return s.buttons | (s.shift ? wm::MkShift : 0) | (s.control ? wm::MkControl : 0);
}

LParam point() { return LParam(wm::pointLParam(state().x, state().y)); }

struct ButtonMessages {
    uint32_t down, up, flag;
};

ButtonMessages buttonMessages(MouseButton button) {
    switch (button) {
        case MouseButton::Right: return {wm::RButtonDown, wm::RButtonUp, wm::MkRButton};
        case MouseButton::Middle: return {wm::MButtonDown, wm::MButtonUp, wm::MkMButton};
        case MouseButton::Left: break;
    }
    return {wm::LButtonDown, wm::LButtonUp, wm::MkLButton};
}

// WM_CHAR in UTF-16 code units, as a Unicode window gets it, with the lParam of the key that typed it
// (a repeat count of 1 alone for text that came without a key).
void sendCharacter(char32_t c) {
    const LParam l = state().typingKey ? state().typingKey : 1;
    if (c > 0xFFFF) {
        c -= 0x10000;
        sendMessage(wm::Char, WParam(0xD800 + (c >> 10)), l);
        sendMessage(wm::Char, WParam(0xDC00 + (c & 0x3FF)), l);
        return;
    }
    sendMessage(wm::Char, WParam(c), l);
}

// Decodes UTF-8; a malformed byte stands for itself (Latin-1), as a lenient reader would take it.
void sendText(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        char32_t c = *p;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        int i = 1;
        if (more) {
            c &= 0x3F >> more;
            for (; i <= more && (p[i] & 0xC0) == 0x80; ++i) c = (c << 6) | (p[i] & 0x3F);
            if (i <= more) c = *p, i = 1;
        }
        p += i;
        sendCharacter(c);
    }
}

// What TranslateMessage adds after the down of a key that types a control character (no text comes for it).
void sendControlCharacter(const Key& key) {
    InputState& s = state();
    if (key.virtualKey == 0x0D || key.virtualKey == 0x08 || key.virtualKey == 0x09 || key.virtualKey == 0x1B)
        sendCharacter(key.virtualKey);
    else if (s.control && key.virtualKey >= 'A' && key.virtualKey <= 'Z')
        sendCharacter(key.virtualKey - 'A' + 1);
}

}  // namespace

void inputKey(const Key& key, bool down) {
    InputState& s = state();
    const uint32_t id = key.scanCode | (key.extended ? 0x100u : 0u);
    const bool wasDown = s.keysDown.count(id) > 0;
    if (down) s.keysDown.insert(id);
    else s.keysDown.erase(id);
    if (key.virtualKey == 0x10) s.shift = down;
    if (key.virtualKey == 0x11) s.control = down;
    const LParam l = LParam(wm::keyLParam(key.scanCode, key.extended, down ? wasDown : true, !down));
    sendMessage(down ? wm::KeyDown : wm::KeyUp, key.virtualKey, l);
    // Characters typed from now on come from this key until it is released (modifiers type nothing).
    if (key.virtualKey != 0x10 && key.virtualKey != 0x11) s.typingKey = down ? l : 0;
    if (down) sendControlCharacter(key);
}

void inputText(const char* utf8) { sendText(utf8); }

void mousePosition(int& x, int& y) {
    x = state().x;
    y = state().y;
}

void inputMouseMove(int x, int y) {
    InputState& s = state();
    s.x = x;
    s.y = y;
    sendMessage(wm::MouseMove, keyState(), point());
}

void inputMouseButton(MouseButton button, bool down) {
    InputState& s = state();
    const ButtonMessages m = buttonMessages(button);
    s.buttons = down ? (s.buttons | m.flag) : (s.buttons & ~m.flag);
    sendMessage(down ? m.down : m.up, keyState(), point());
}

void inputWheel(int notches) {
    const int delta = notches * wm::WheelDelta;
    int left = 0, top = 0;
    windowScreenPosition(left, top);
    const WParam w = (WParam(uint16_t(int16_t(delta))) << 16) | keyState();
    sendMessage(wm::MouseWheel, w, LParam(wm::pointLParam(left + state().x, top + state().y)));
}

void inputMouseLeave() { sendMessage(wm::MouseLeave, 0, 0); }

}  // namespace sim
