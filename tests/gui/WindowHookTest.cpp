/*
 * Tests the window hook on the posix backend. The test program exports a static window system with
 * a fake cursor and a two-key scan-code table, a recording GuiInput that logs each call as text,
 * and a host procedure that logs messages and returns 77. Constructing a WindowHook swaps the
 * window record's procedure for hookedWindowProc and keeps the host's one. Each message is then
 * copied into GuiInput calls and passed on to the host unchanged. Destroying the hook hands
 * messages straight to the host again, and the hook hides the system cursor once over an active
 * GUI and shows it once afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WindowMessages.h"
#include "platform/posix/WindowRecord.h"
#include "ui/cegui/core/WindowHook.h"

namespace rbr::platform::posix {
// This program plays the window system for the posix backend: a cursor and the keyboard's scan codes.
WindowSystem& testWindowSystem() {
    // Built once, on the first call, by the lambda; every later caller gets the same object.
    static WindowSystem system = [] {
        WindowSystem s;
        // The cursor is just the address of a static int, which stays valid for the life of the
        // program.
        static int arrow;
        s.cursor = &arrow;
        // Virtual key 0x27 maps to scan code 0x4D, 0x41 maps to 0x1E, and every other key maps to
        // 0.
        s.scanCode = [](uint32_t vk) -> uint32_t { return vk == 0x27 ? 0x4D : vk == 0x41 ? 0x1E : 0; };
        return s;
    }();
    return system;
}
}  // namespace rbr::platform::posix

// C linkage and default visibility keep the symbol's plain name and make it visible outside the
// executable.
extern "C" __attribute__((visibility("default"))) rbr::platform::posix::WindowSystem* KorvaneWindowSystem() {
    return &rbr::platform::posix::testWindowSystem();
}

namespace guitest {
namespace {

using namespace rbr::platform;
using rbr::ui::cegui::GuiInput;
using rbr::ui::cegui::WindowHook;

// Turns each GuiInput call into one line of text, so a case compares a single vector of strings.
// guiActive reports the public active flag.
class RecordingInput : public GuiInput {
public:
    void keyDown(uint32_t code) override { add("keydown " + hex(code)); }
    void keyUp(uint32_t code) override { add("keyup " + hex(code)); }
    void character(uint32_t code) override { add("char " + std::to_string(code)); }
    void mousePosition(float x, float y) override { add("move " + num(x) + "," + num(y)); }
    void mouseButton(int button, bool down) override {
        add("button " + std::to_string(button) + (down ? " down" : " up"));
    }
    void wheel(float notches) override { add("wheel " + num(notches)); }
    bool guiActive() const override { return active; }

    bool active = false;
    std::vector<std::string> calls;

private:
    void add(std::string call) { calls.push_back(std::move(call)); }
    // Uppercase hex with a 0x prefix, so scan code 30 becomes "0x1E".
    static std::string hex(uint32_t v) {
        char b[16];
        std::snprintf(b, sizeof b, "0x%X", v);
        return b;
    }
    // %g drops trailing zeros, so 1000.0 prints as "1000" and -1.0 as "-1".
    static std::string num(float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
};

// A function-local static shared by hostProc and the tests, which clear it before each message.
std::vector<uint32_t>& hostSaw() {
    static std::vector<uint32_t> seen;
    return seen;
}
// The distinct return value 77 lets the tests see that the hook passes the host's result back
// unchanged.
MessageResult RBR_WINAPI hostProc(WindowHandle, uint32_t message, WParam, LParam) {
    hostSaw().push_back(message);
    return 77;
}

// Puts the delta into the high word as a 16-bit two's complement value: -120 becomes 0xFF88, and
// the WParam becomes 0xFF880000.
WParam wheelWParam(int delta) { return WParam(uint32_t(uint16_t(int16_t(delta))) << 16); }

TEST(WindowHook, EveryMessageIsCopiedIntoTheGuiAndThenReachesTheHostUnchanged) {
    // An extended key comes out with 0x80 added to its scan code (0x4D becomes 0xCD). An x of
    // 40000 stays positive because the words are read unsigned. Wheel deltas are divided by 120,
    // so -240 gives -2. A double-click and message 0x0010 reach only the host.
    struct Case {
        uint32_t message;
        WParam wParam;
        LParam lParam;
        const char* gui;  // null: nothing
    } cases[] = {
        {wm::KeyDown, 0x41, wm::keyLParam(0x1E, false, false, false), "keydown 0x1E"},
        {wm::KeyUp, 0x41, wm::keyLParam(0x1E, false, true, true), "keyup 0x1E"},
        {wm::KeyDown, 0x27, wm::keyLParam(0x4D, true, false, false), "keydown 0xCD"},  // extended: right arrow
        {wm::Char, 'a', 1, "char 97"},
        {wm::MouseMove, 0, wm::pointLParam(1000, 700), "move 1000,700"},
        {wm::MouseMove, 0, wm::pointLParam(40000, 3), "move 40000,3"},  // unsigned words
        {wm::LButtonDown, 0, 0, "button 0 down"},
        {wm::LButtonUp, 0, 0, "button 0 up"},
        {wm::RButtonDown, 0, 0, "button 1 down"},
        {wm::RButtonUp, 0, 0, "button 1 up"},
        {wm::MButtonDown, 0, 0, "button 2 down"},
        {wm::MButtonUp, 0, 0, "button 2 up"},
        {wm::MouseWheel, wheelWParam(-120), 0, "wheel -1"},
        {wm::MouseWheel, wheelWParam(-240), 0, "wheel -2"},
        {wm::MouseWheel, wheelWParam(120), 0, "wheel 1"},
        {wm::LButtonDblClk, 0, 0, nullptr},
        {0x0010 /* WM_CLOSE */, 0, 0, nullptr},
    };
    posix::WindowRecord window;
    window.procedure = &hostProc;
    RecordingInput input;
    WindowHook hook(&window, input);
    ASSERT_EQ(hook.previousProc(), &hostProc);
    ASSERT_EQ(window.procedure, &WindowHook::hookedWindowProc);
    for (const Case& c : cases) {
        input.calls.clear();
        hostSaw().clear();
        // The call goes through the window's procedure, now the hook, and must return the host's
        // 77.
        EXPECT_EQ(window.procedure(&window, c.message, c.wParam, c.lParam), 77) << "message 0x" << std::hex << c.message;
        // The host sees exactly one message per call, the same one that was sent.
        EXPECT_EQ(hostSaw(), std::vector<uint32_t>{c.message});
        EXPECT_EQ(input.calls, c.gui ? std::vector<std::string>{c.gui} : std::vector<std::string>{})
            << "message 0x" << std::hex << c.message;
    }
}

TEST(WindowHook, MessagesStillReachTheHostOnceTheHookIsGone) {
    posix::WindowRecord window;
    window.procedure = &hostProc;
    RecordingInput input;
    {
        WindowHook hook(&window, input);
        ASSERT_EQ(window.procedure, &WindowHook::hookedWindowProc);
    }
    hostSaw().clear();
    EXPECT_EQ(window.procedure(&window, wm::KeyDown, 0x41, wm::keyLParam(0x1E, false, false, false)), 77);
    EXPECT_EQ(hostSaw(), std::vector<uint32_t>{wm::KeyDown});
    EXPECT_TRUE(input.calls.empty()) << "nothing goes into a GUI that has no hook";
}

TEST(WindowHook, TheSystemCursorIsHiddenAndShownInPairs) {
    auto& system = posix::testWindowSystem();
    RecordingInput input;
    // No window: this test drives translate directly and only watches the cursor counters.
    WindowHook hook(nullptr, input);
    // The window system is static and shared with earlier tests, so the counters are measured from
    // their values here.
    const int32_t counter = system.displayCounter;
    const uint32_t hides = system.hideCalls, shows = system.showCalls;
    const LParam at = wm::pointLParam(10, 10);

    input.active = true;
    // Three moves produce only one hide, because the hook keeps its own hidden state, so the
    // display counter drops by exactly one.
    for (int i = 0; i < 3; ++i) hook.translate(wm::MouseMove, 0, at);
    EXPECT_EQ(system.hideCalls - hides, 1u) << "moving over an open GUI hides the cursor once";
    EXPECT_EQ(system.displayCounter, counter - 1);

    input.active = false;
    // The first move after the GUI turns inactive shows the cursor, and later moves leave it
    // alone.
    for (int i = 0; i < 3; ++i) hook.translate(wm::MouseMove, 0, at);
    EXPECT_EQ(system.showCalls - shows, 1u) << "and shows it once after every mode is off";
    EXPECT_EQ(system.displayCounter, counter);

    input.active = true;
    hook.translate(wm::MouseMove, 0, at);
    // The first leave shows the hidden cursor and the second does nothing, so the counter returns
    // to its starting value.
    hook.translate(wm::MouseLeave, 0, 0);
    hook.translate(wm::MouseLeave, 0, 0);
    EXPECT_EQ(system.displayCounter, counter) << "leaving the window shows it again, once";
    EXPECT_FALSE(hook.cursorHidden());
}

}  // namespace
}  // namespace guitest
