/*
 * Registers the window's script commands in three groups. Frame commands open the window, draw and
 * time frames, save screenshots and read back the view, cursor and window messages. Input commands
 * turn mouse and keyboard actions into sequences of inputMouseMove, inputMouseButton, inputKey and
 * inputText calls. The device commands come from DeviceCommands. Commands check their arguments
 * before calling needWindow, so a wrong argument is reported as usage even with no window open.
 */
#include "script/WindowCommands.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "script/DeviceCommands.h"
#include "window/GameWindow.h"
#include "window/HostFrame.h"
#include "host/IniFile.h"
#include "window/Keyboard.h"
#include "window/ViewMode.h"
#include "window/WindowInput.h"

namespace sim {

namespace {

// Accepts any whole decimal number, signed, with nothing after it. Each caller does its own range
// check. On failure value still holds what strtol read.
bool parseInt(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

bool fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// True when the window is open; otherwise sets the message and returns false. This lets a command
// leave with one 'if (!needWindow(error)) return false'.
bool needWindow(std::string& error) {
    return windowOpen() || fail(error, "no window (use 'window' first)");
}

// Reads the first two words as a point from 0 to 65535 on each axis. Any further words are left to
// the caller, so click can read a button after the point; 'move' checks the word count itself.
bool parsePoint(const Words& args, long& x, long& y) {
    return args.size() >= 2 && parseInt(args[0], x) && parseInt(args[1], y) && x >= 0 && y >= 0 && x < 65536 &&
           y < 65536;
}

// A missing button word means left. A given word is matched without regard to case and must be the
// last word, so 'click 5 5 left x' fails even though 'left' is known.
bool parseButton(const Words& args, size_t at, MouseButton& button) {
    if (args.size() <= at) {
        button = MouseButton::Left;
        return true;
    }
    const char* name = args[at].c_str();
    if (strcasecmp(name, "left") == 0) button = MouseButton::Left;
    else if (strcasecmp(name, "right") == 0) button = MouseButton::Right;
    else if (strcasecmp(name, "middle") == 0) button = MouseButton::Middle;
    else return false;
    return args.size() == at + 1;
}

// parsePoint has already kept both values below 65536, so converting them to int cannot overflow.
void moveTo(long x, long y) { inputMouseMove(int(x), int(y)); }

// A click is a down and then an up of the same button, with no move or frame between them.
void click(MouseButton button) {
    inputMouseButton(button, true);
    inputMouseButton(button, false);
}

// One character typed: its key down (with Shift where the layout needs it), the character, key up.
void typeCharacter(const char* utf8, size_t length, char32_t c) {
    bool shift = false;
    // keyForCharacter sets shift when the layout needs Shift for c. A character with no key is
    // still sent as text, with no key events around it.
    const Key* key = keyForCharacter(c, shift);
    const Key* shiftKey = keyByName("Shift");
    // Shift goes down before the key and up after it, in mirror order, so it is held for as long
    // as the key is down.
    if (key && shift) inputKey(*shiftKey, true);
    if (key) inputKey(*key, true);
    // Return, Tab and Backspace bring their character with the key, as TranslateMessage does.
    if (!key || (key->virtualKey != 0x0D && key->virtualKey != 0x09)) {
        // The text is sent between the key's down and up. The two key codes tested above get no
        // separate text call.
        inputText(std::string(utf8, length).c_str());
    }
    if (key) inputKey(*key, false);
    if (key && shift) inputKey(*shiftKey, false);
}

void typeText(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone fixes the length: 4 from 0xF0, 3 from 0xE0, 2 from 0xC0, otherwise
        // 1. The length is clipped to the bytes left, so a sequence cut off at the end never reads
        // past the string.
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, text.size() - i);
        // Every character of two or more bytes gets c = 0x80; for example, a two-byte letter is
        // passed as c = 0x80 with both of its bytes as the text. A single byte is passed as its
        // own value.
        char32_t c = length == 1 ? lead : 0x80;  // only the ASCII characters have keys
        typeCharacter(text.data() + i, length, c);
        i += length;
    }
}

void addInputCommands(Script& script) {
    script.add("move", "move X Y", "move the mouse to (X, Y) in the window (WM_MOUSEMOVE)",
               [](const Words& args, std::string& error) {
                   long x = 0, y = 0;
                   // 'move' takes exactly two words; parsePoint alone would let extra words
                   // through.
                   if (args.size() != 2 || !parsePoint(args, x, y)) throw UsageError{};
                   if (!needWindow(error)) return false;
                   moveTo(x, y);
                   return true;
               });
    script.add("click", "click X Y [left|right|middle]", "move to (X, Y), press and release the button",
               [](const Words& args, std::string& error) {
                   long x = 0, y = 0;
                   MouseButton button = MouseButton::Left;
                   if (!parsePoint(args, x, y) || !parseButton(args, 2, button))
                       throw UsageError{};
                   if (!needWindow(error)) return false;
                   moveTo(x, y);
                   click(button);
                   return true;
               });
    // A held button: whatever the GUI does while it is down (a spinner's repeat, a drag) runs on the
    // frames and waits between the two.
    for (const bool down : {true, false}) {
        const std::string name = down ? "press" : "release";
        script.add(name, name + " X Y [left|right|middle]",
                   down ? "move to (X, Y) and press the button, holding it until a 'release'"
                        : "move to (X, Y) and release the button (a drag when it is not where the press was)",
                   [down](const Words& args, std::string& error) {
                       long x = 0, y = 0;
                       MouseButton button = MouseButton::Left;
                       if (!parsePoint(args, x, y) || !parseButton(args, 2, button))
                           throw UsageError{};
                       if (!needWindow(error)) return false;
                       moveTo(x, y);
                       // Only this one button event is sent. After a 'press' with no 'release',
                       // the button stays down for every frame that follows.
                       inputMouseButton(button, down);
                       return true;
                   });
    }
    script.add("dblclick", "dblclick X Y [left|right|middle]",
               "move to (X, Y) and click twice at once (two down/up pairs; the window class has no CS_DBLCLKS)",
               [](const Words& args, std::string& error) {
                   long x = 0, y = 0;
                   MouseButton button = MouseButton::Left;
                   if (!parsePoint(args, x, y) || !parseButton(args, 2, button))
                       throw UsageError{};
                   if (!needWindow(error)) return false;
                   moveTo(x, y);
                   // Two down/up pairs back to back, with no frame drawn between them.
                   click(button);
                   click(button);
                   return true;
               });
    script.add("leave", "leave", "move the mouse out of the window (WM_MOUSELEAVE)",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   if (!needWindow(error)) return false;
                   inputMouseLeave();
                   return true;
               });
    script.add("wheel", "wheel N", "turn the mouse wheel N notches at once (positive away from the player)",
               [](const Words& args, std::string& error) {
                   long n = 0;
                   // N must lie in -273..273. 0 is accepted and passed on as it is.
                   if (args.size() != 1 || !parseInt(args[0], n) || n < -273 || n > 273)
                       throw UsageError{"-273..273"};
                   if (!needWindow(error)) return false;
                   inputWheel(int(n));
                   return true;
               });
    script.add("key", "key NAME [down|up]",
               "press and release a key, or only press or release it (names: A, 1, F1, Return, Escape, Left, "
               "Right, Up, Down, Home, End, Delete, Backspace, Tab, Space, Shift, Control, Keypad0, ...)",
               [](const Words& args, std::string& error) {
                   if (args.empty() || args.size() > 2) throw UsageError{};
                   const Key* key = keyByName(args[0]);
                   if (!key) return fail(error, "no key named " + args[0]);
                   // With one word, the key goes down and then up. With 'down' or 'up' in any
                   // case, only that one event is sent; any other second word is a usage error. An
                   // unknown key name fails before the window is checked.
                   const bool down = args.size() == 1 || strcasecmp(args[1].c_str(), "down") == 0;
                   const bool up = args.size() == 1 || strcasecmp(args[1].c_str(), "up") == 0;
                   if (!down && !up) throw UsageError{};
                   if (!needWindow(error)) return false;
                   if (down) inputKey(*key, true);
                   if (up) inputKey(*key, false);
                   return true;
               });
    script.add("type", "type TEXT", "type the text: each character's key with its character (WM_CHAR)",
               [](const Words& args, std::string& error) {
                   // The text must be a single word, so text with blanks has to be quoted.
                   if (args.size() != 1) throw UsageError{"quote text with blanks"};
                   if (!needWindow(error)) return false;
                   typeText(args[0]);
                   return true;
               });
}

void addFrameCommands(Script& script) {
    script.add("window", "window", "open the host's window (XRes x YRes of RichardBurnsRally.ini) with its graphics device",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   // On failure openWindow's message is returned as it is; on success the size is
                   // read back from the window that was opened.
                   if (!openWindow(true, error)) return false;
                   std::printf("window %dx%d\n", windowWidth(), windowHeight());
                   return true;
               });
    script.add("frames", "frames N",
               "draw N frames (the view, the HUD, the per-frame drawing call); prints the mean and median ms per\n"
               "frame and who drew the HUD",
               [](const Words& args, std::string& error) {
                   long n = 0;
                   // Accepts 0 to 1000000 frames. One double per frame is kept so the median can
                   // be taken afterwards.
                   if (args.size() != 1 || !parseInt(args[0], n) || n < 0 || n > 1000000)
                       throw UsageError{};
                   // Counts are read before and after the loop, so the HUD numbers printed cover
                   // only this command's frames.
                   const FrameCounts before = frameCounts();
                   std::vector<double> ms(size_t(n), 0.0);
                   for (double& took : ms) {
                       const auto start = std::chrono::steady_clock::now();
                       hostFrame();
                       took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                   }
                   const FrameCounts after = frameCounts();
                   double total = 0;
                   for (double t : ms) total += t;
                   // nth_element moves the value of rank n/2 to that index. This is the median for
                   // odd n and the upper middle value for even n: times 3, 1, 2, 4 give 3. With n
                   // = 0 no frame is drawn and both figures print as 0.
                   std::nth_element(ms.begin(), ms.begin() + n / 2, ms.end());
                   std::printf("frames %ld: %.3f ms per frame, median %.3f ms, hud by the host %lu, hud by drawHud %lu\n",
                               n, n ? total / double(n) : 0.0, n ? ms[size_t(n / 2)] : 0.0,
                               after.hostHud - before.hostHud, after.pluginHud - before.pluginHud);
                   return true;
               });
    script.add("screenshot", "screenshot FILE.png", "draw one frame and write it as a PNG (path in the game folder)",
               [](const Words& args, std::string& error) {
                   if (args.size() != 1) throw UsageError{};
                   if (!needWindow(error)) return false;
                   bool saved = false;
                   // The lambda passed to hostFrame sets saved. If it is not called, or saveFrame
                   // fails, saved stays false and the command fails with whatever error holds.
                   hostFrame([&] { saved = saveFrame(localPath(args[0]), error); });
                   if (!saved) return false;
                   std::printf("screenshot %s %dx%d\n", args[0].c_str(), windowWidth(), windowHeight());
                   return true;
               });
    script.add("view", "view [chase|above]",
               "switch the stage's picture to the view behind the car or from above (F4 in play); without a\n"
               "name print the view and what the last frame put at the roadside: 'board LOCATION left|right X Y\n"
               "CALL' and 'post LOCATION right X Y' (X Y: its foot in window pixels)",
               [](const Words& args, std::string& error) {
                   // mode starts as the current view, so the printing branch shows it.
                   // viewModeByName overwrites mode only for a known name. A wrong name returns
                   // the usage text as an ordinary error instead of throwing UsageError.
                   ViewMode mode = viewMode();
                   if (args.size() > 1 || (args.size() == 1 && !viewModeByName(args[0], mode)))
                       return fail(error, "usage: view [chase|above]");
                   if (args.size() == 1) {
                       setViewMode(mode);
                       return true;
                   }
                   std::printf("view %s\n", viewModeName(mode));
                   // A board prints a blank and its text after Y; a post prints nothing after Y.
                   for (const RoadsideLabel& l : roadsideLabels()) {
                       const bool board = l.kind == RoadsideLabel::Kind::Board;
                       std::printf("%s %.1f %s %.0f %.0f%s%s\n", board ? "board" : "post", l.location,
                                   l.leftSide ? "left" : "right", l.x, l.y, board ? " " : "",
                                   board ? l.text.c_str() : "");
                   }
                   return true;
               });
    script.add("cursor", "cursor", "print the cursor's display counter, shown or hidden, and the ShowCursor calls",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   // Needs no window; it prints whatever cursorState holds at that moment.
                   const CursorState c = cursorState();
                   std::printf("cursor %s counter %d shows %u hides %u\n", c.shown ? "shown" : "hidden", c.counter,
                               c.showCalls, c.hideCalls);
                   return true;
               });
    script.add("messages", "messages",
               "print the messages that reached the host's own window procedure since the last 'messages'",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   // lParam is cut to 32 bits before widening, so a negative value prints as eight
                   // hex digits instead of being sign-extended into more.
                   for (const Message& m : takeHostMessages())
                       std::printf("message 0x%04x wParam 0x%08lx lParam 0x%08lx\n", m.message,
                                   static_cast<unsigned long>(m.wParam),
                                   static_cast<unsigned long>(static_cast<uint32_t>(m.lParam)));
                   return true;
               });
}

}  // namespace

void addWindowCommands(Script& script) {
    // Frame commands are added first, so --help lists them before the input and device commands.
    addFrameCommands(script);
    addInputCommands(script);
    addDeviceCommands(script);
}

}  // namespace sim
