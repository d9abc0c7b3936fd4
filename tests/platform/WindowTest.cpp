// The window contract: subclassing a window and handing messages on, the cursor's display counter,
// and the key mapping. On Windows (wine64) against a real window of the system; on posix against a
// window record and the window system this test program exports, as the simulator does.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Window.h"
#include "platform/WindowMessages.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/posix/WindowRecord.h"
#endif

using namespace rbr::platform;

namespace {

struct Seen {
    const char* by;
    uint32_t message;
    WParam wParam;
    LParam lParam;
};
std::vector<Seen> g_seen;

MessageResult RBR_WINAPI originalProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == wm::MouseMove || message == wm::KeyDown || message == wm::MouseWheel) {
        g_seen.push_back({"original", message, wParam, lParam});
        return 7;
    }
#ifdef _WIN32
    return DefWindowProcA(static_cast<HWND>(window), message, wParam, lParam);
#else
    (void)window;
    return 0;
#endif
}

WindowProc g_previous = nullptr;

MessageResult RBR_WINAPI hookProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == wm::MouseMove || message == wm::KeyDown || message == wm::MouseWheel)
        g_seen.push_back({"hook", message, wParam, lParam});
    return callWindowProc(g_previous, window, message, wParam, lParam);
}

#ifdef _WIN32
class TestWindow {
public:
    TestWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = reinterpret_cast<WNDPROC>(&originalProc);
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KorvaneWindowTest";
        RegisterClassA(&wc);
        // A message-only window: subclassed like any other, and no display is needed for it.
        hwnd_ = CreateWindowExA(0, "KorvaneWindowTest", "test", 0, 0, 0, 320, 240, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
    }
    ~TestWindow() {
        if (hwnd_) DestroyWindow(hwnd_);
    }
    WindowHandle handle() const { return hwnd_; }
    MessageResult send(uint32_t message, WParam wParam, LParam lParam) {
        return SendMessageA(hwnd_, message, wParam, lParam);
    }
    static WindowHandle notAWindow() { return reinterpret_cast<WindowHandle>(uintptr_t(0x12345678)); }

private:
    HWND hwnd_ = nullptr;
};
#else
posix::WindowSystem g_system;
int g_cursor;

// What the simulator gives: one window system for the process, found by the window backend.
extern "C" __attribute__((visibility("default"))) posix::WindowSystem* KorvaneWindowSystem() { return &g_system; }

class TestWindow {
public:
    TestWindow() { record_.procedure = &originalProc; }
    WindowHandle handle() { return &record_; }
    MessageResult send(uint32_t message, WParam wParam, LParam lParam) {
        return record_.procedure(&record_, message, wParam, lParam);
    }
    static WindowHandle notAWindow() {
        static int something = 0;
        return &something;
    }

private:
    posix::WindowRecord record_;
};
#endif

TEST(Window, ASubclassSeesEveryMessageFirstAndHandsItOnUnchanged) {
    TestWindow window;
    ASSERT_NE(window.handle(), nullptr);
    g_previous = replaceWindowProc(window.handle(), &hookProc);
    ASSERT_NE(g_previous, nullptr);
    g_seen.clear();
    const LParam point = LParam(wm::pointLParam(65535, 2));
    EXPECT_EQ(window.send(wm::MouseMove, wm::MkLButton, point), 7);  // the original's result comes back
    EXPECT_EQ(window.send(wm::KeyDown, 0x27, LParam(wm::keyLParam(0x4D, true, false, false))), 7);
    ASSERT_EQ(g_seen.size(), 4u);
    for (size_t i = 0; i < 4; i += 2) {
        EXPECT_STREQ(g_seen[i].by, "hook");
        EXPECT_STREQ(g_seen[i + 1].by, "original");
        EXPECT_EQ(g_seen[i].message, g_seen[i + 1].message);
        EXPECT_EQ(g_seen[i].wParam, g_seen[i + 1].wParam);
        EXPECT_EQ(g_seen[i].lParam, g_seen[i + 1].lParam);
    }
    EXPECT_EQ(wm::lowWord(uint64_t(g_seen[0].lParam)), 65535);
    EXPECT_EQ(wm::highWord(uint64_t(g_seen[0].lParam)), 2);
    EXPECT_EQ(uint32_t(g_seen[2].lParam), 0x014D0001u);

    // Replacing again gives back the procedure installed last.
    EXPECT_EQ(replaceWindowProc(window.handle(), g_previous), &hookProc);
}

TEST(Window, NothingIsReplacedWithoutAWindow) {
    EXPECT_EQ(replaceWindowProc(nullptr, &hookProc), nullptr);
    EXPECT_EQ(replaceWindowProc(TestWindow::notAWindow(), &hookProc), nullptr);
    EXPECT_EQ(callWindowProc(nullptr, nullptr, wm::MouseMove, 0, 0), 0);
}

TEST(Window, ShowAndHideCountOnTheDisplayCounter) {
    const int hidden = showCursor(false);
    EXPECT_EQ(showCursor(false), hidden - 1);
    EXPECT_EQ(showCursor(true), hidden);
    EXPECT_EQ(showCursor(true), hidden + 1);  // paired: back where it was before the first hide
#ifndef _WIN32
    EXPECT_EQ(g_system.displayCounter, hidden + 1);  // the window system's counter, not one of the backend's
    EXPECT_EQ(g_system.hideCalls, 2u);
    EXPECT_EQ(g_system.showCalls, 2u);
#endif
}

#ifdef _WIN32
TEST(Window, VirtualKeysMapToScanCodesWithoutTheExtendedPrefix) {
    EXPECT_EQ(virtualKeyToScanCode(VK_RIGHT), 0x4Du);
    EXPECT_EQ(virtualKeyToScanCode(VK_HOME), 0x47u);
    EXPECT_EQ(virtualKeyToScanCode('A'), 0x1Eu);
    EXPECT_EQ(virtualKeyToScanCode(VK_RETURN), 0x1Cu);
}
#else
TEST(Window, CursorAndKeyboardAreTheWindowSystems) {
    g_system.cursor = &g_cursor;
    g_system.scanCode = [](uint32_t vk) { return vk == 0x27 ? 0x4Du : 0u; };
    EXPECT_EQ(currentCursor(), &g_cursor);
    EXPECT_EQ(virtualKeyToScanCode(0x27), 0x4Du);
    g_system.cursor = nullptr;
    g_system.scanCode = nullptr;
    EXPECT_EQ(currentCursor(), nullptr);
    EXPECT_EQ(virtualKeyToScanCode(0x27), 0u);
}
#endif

}  // namespace
