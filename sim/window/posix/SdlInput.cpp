/*
 * Turns each SDL event into a call on the window system's input functions: motion, button press
 * and release, wheel, leaving the window, keys and text. Only the left, right and middle buttons
 * are passed on, along with keys that keyByHidUsage knows; any other event type is ignored. Before
 * a button event is delivered, the recorded mouse position is first moved to where SDL says the
 * press happened, so the press lands at the same point the window saw.
 */
#include "window/posix/SdlInput.h"

#include "window/WindowInput.h"

namespace sim {

namespace {

// Returns false and leaves the button unset for any other SDL button number, so the caller drops
// that event.
bool buttonOf(uint8_t sdl, MouseButton& button) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: button = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: button = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; return true;
        default: return false;
    }
}

}  // namespace

void deliverSdlInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: inputMouseMove(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton button;
            if (!buttonOf(event.button.button, button)) break;
            // SDL reports the press where it happened; the window saw the mouse get there first.
            int x = 0, y = 0;
            mousePosition(x, y);
            // A move is sent only when the positions differ, so no duplicate motion is sent when
            // SDL's last motion event already reached the point.
            if (x != event.button.x || y != event.button.y) inputMouseMove(event.button.x, event.button.y);
            inputMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports its direction reversed, so it is negated. A flipped y of 1
            // becomes -1, and the sign then means the same direction whatever the system setting.
            inputWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) inputMouseLeave();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL's scan codes are the USB HID usages.
            if (const Key* key = keyByHidUsage(uint32_t(event.key.keysym.scancode)))
                inputKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: inputText(event.text.text); break;
        default: break;
    }
}

}  // namespace sim
