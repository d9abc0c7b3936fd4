/*
 * Runs the simulated game window on SDL with an OpenGL 2.1 context. openWindow publishes the
 * window record and GL device in the host's image(), so code reading host memory finds them.
 * sendMessage passes messages to the window record's procedure through checkedCall. pumpEvents
 * reads SDL's queue, notes a close, and forwards input only in player runs. resetDevice, saveFrame
 * and presentFrame act on the one open window. closeWindow releases the host pass before deleting
 * the context it was made in. The window system state is one static, exported to the plug-in's
 * backend by KorvaneWindowSystem.
 */
#include "window/GameWindow.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "host/HostMemory.h"
#include "host/StackCheck.h"
#include "window/HostPass.h"
#include "window/Keyboard.h"
#include "window/Screenshot.h"
#include "window/posix/SdlInput.h"
#include "platform/posix/WindowRecord.h"

using rbr::platform::posix::WindowRecord;
using rbr::platform::posix::WindowSystem;

namespace sim {

namespace {

// Given to the window system so that it can turn virtual keys into scan codes.
uint32_t mapVirtualKey(uint32_t virtualKey) { return scanCodeOfVirtualKey(virtualKey); }

WindowSystem& system() {
    // Every counter starts at 0, so the cursor counts as shown until the plug-in hides it.
    static WindowSystem s{0, 0, 0, nullptr, &mapVirtualKey};
    return s;
}

// One window per process, reached through window().
struct Window {
    SDL_Window* sdl = nullptr;
    SDL_GLContext context = nullptr;
    WindowRecord record;
    rbr::abi::HostGlDevice device{};
    bool scripted = true;
    // Set by pumpEvents when SDL reports a quit or close. Nothing shown here clears it.
    bool closed = false;
    // The cursor visibility last set through SDL, so presentFrame calls SDL only when it changes.
    bool cursorShown = true;
};

Window& window() {
    static Window w;
    return w;
}

bool fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// The class cursor (IDC_ARROW): a handle only; the real cursor is the window system's.
int g_arrowCursor;

// The host's own window procedure: the game handles nothing the plug-in sends on; it notes each message.
rbr::platform::MessageResult hostWindowProc(void*, uint32_t message, rbr::platform::WParam wParam,
                                            rbr::platform::LParam lParam) {
    // Returns 0 for every message after noting it.
    noteHostMessage({message, wParam, lParam});
    return 0;
}

}  // namespace

bool openWindow(bool scripted, std::string& error) {
    Window& w = window();
    if (w.sdl) {
        error = "the window is open already";
        return false;
    }
    int width = 0, height = 0;
    // The window takes the host's client size.
    hostWindowSize(width, height);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for the window: ") + SDL_GetError();
        return false;
    }
    // Fixed-function GL with a depth buffer, as the GUI's OpenGL renderer expects.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the host's 3D pass draws each pixel once
    w.sdl = SDL_CreateWindow("Korvane - host simulator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (w.sdl) w.context = SDL_GL_CreateContext(w.sdl);
    // Either failure leaves w.sdl null, so a later openWindow can try again.
    if (!w.sdl || !w.context) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        if (w.sdl) SDL_DestroyWindow(w.sdl);
        w.sdl = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(w.sdl, w.context);
    // A scripted run draws as fast as it can; the player gets the display's pace.
    SDL_GL_SetSwapInterval(scripted ? 0 : 1);
    if (!scripted) SDL_StartTextInput();
    w.scripted = scripted;
    w.record.procedure = &hostWindowProc;
    w.record.clientWidth = width;
    w.record.clientHeight = height;
    // The device reports the same size as the record. resetDevice keeps the two in step.
    w.device = {rbr::abi::kGlDeviceKind, width, height, w.context};
    system().cursor = &g_arrowCursor;
    // From here, host memory points at this window's record and device.
    image().mainWindow = &w.record;
    image().graphicsDevice = &w.device;
    return true;
}

bool windowOpen() { return window().sdl != nullptr; }
bool windowScripted() { return window().scripted; }
int windowWidth() { return window().record.clientWidth; }
int windowHeight() { return window().record.clientHeight; }

void windowScreenPosition(int& x, int& y) {
    x = y = 0;
    if (window().sdl) SDL_GetWindowPosition(window().sdl, &x, &y);
}

bool sendMessage(uint32_t message, rbr::platform::WParam wParam, rbr::platform::LParam lParam) {
    WindowRecord& r = window().record;
    // With no window or no procedure the message is dropped and false is returned.
    if (!window().sdl || !r.procedure) return false;
    checkedCall("the window procedure", r.procedure, static_cast<void*>(&r), message, wParam, lParam);
    return true;
}

CursorState cursorState() {
    const WindowSystem& s = system();
    // Shown while the counter is 0 or more, following the Win32 ShowCursor counter.
    return {s.displayCounter, s.showCalls, s.hideCalls, s.displayCounter >= 0};
}

bool pumpEvents() {
    Window& w = window();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A close only sets the flag. The window stays open until closeWindow.
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            w.closed = true;
            continue;
        }
        // Scripted runs ignore the real devices and take input from script commands only.
        if (!w.scripted) deliverSdlInput(e);
    }
    return !w.closed;
}

bool resetDevice(int width, int height, std::string& report, std::string& error) {
    Window& w = window();
    if (!w.sdl) return fail(error, "no window (use 'window' first)");
    SDL_SetWindowSize(w.sdl, width, height);
    // Lets SDL process the resize before the drawable size is checked.
    pumpEvents();
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(w.sdl, &drawableWidth, &drawableHeight);
    // If the size was not taken, the record and device keep their old size.
    if (drawableWidth != width || drawableHeight != height) {
        error = "the window could not take " + std::to_string(width) + "x" + std::to_string(height) + " (it is " +
                std::to_string(drawableWidth) + "x" + std::to_string(drawableHeight) + ")";
        return false;
    }
    w.record.clientWidth = width;
    w.record.clientHeight = height;
    w.device.width = width;
    w.device.height = height;
    report = "device-reset " + std::to_string(width) + "x" + std::to_string(height) +
             ": OpenGL loses nothing, the window and its drawable took the size";
    return true;
}

// What the plug-in made in the context goes with it; the plug-in is told nothing, as by a game.
void closeWindow() {
    Window& w = window();
    if (!w.sdl) return;
    // The host pass's GL objects are released while their context is still current.
    releaseHostPass();
    SDL_GL_MakeCurrent(w.sdl, nullptr);
    SDL_GL_DeleteContext(w.context);
    w.context = nullptr;
    SDL_DestroyWindow(w.sdl);
    w.sdl = nullptr;
}

bool windowClosed() { return window().closed; }

namespace {
// The frame drawn so far, top row first, RGB.
void readFrame(std::vector<uint8_t>& rgb) {
    const int width = windowWidth(), height = windowHeight();
    // glReadPixels returns rows starting from the bottom.
    std::vector<uint8_t> rows(size_t(width) * height * 3);
    // An alignment of 1 keeps each row exactly width × 3 bytes, with no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    rgb.resize(rows.size());
    const size_t stride = size_t(width) * 3;
    // For example, with height 720, output row 0 is copied from GL row 719.
    for (int y = 0; y < height; ++y)  // GL's first row is the bottom one
        std::copy_n(rows.data() + size_t(height - 1 - y) * stride, stride, rgb.data() + size_t(y) * stride);
}

}  // namespace

bool saveFrame(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgb;
    readFrame(rgb);
    // The frame read is the back buffer, so this must run before presentFrame swaps it.
    return writePng(path, windowWidth(), windowHeight(), rgb, error);
}

void presentFrame() {
    Window& w = window();
    if (!w.sdl) return;
    // Before each swap, the SDL cursor is shown or hidden to match the plug-in's display counter.
    const bool shown = system().displayCounter >= 0;
    if (shown != w.cursorShown) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        w.cursorShown = shown;
    }
    SDL_GL_SwapWindow(w.sdl);
}

}  // namespace sim

// The window system's process-wide state, found by the plug-in's window backend at run time.
extern "C" __attribute__((visibility("default"))) WindowSystem* KorvaneWindowSystem() { return &sim::system(); }
