#pragma once
// The host's main window and its graphics device, one implementation per system: posix/ has an SDL2
// window with an OpenGL context and the window system the plug-in's posix window backend works on
// (platform/posix/WindowRecord.h); win32/ a real Win32 window with a Direct3D 9 device. The image's
// mainWindow() and graphicsDevice() name them while the window is open. Messages go through whatever
// procedure is installed on the window; the host's own procedure only notes what reached it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace sim {

// Opens the window (size from the host's RichardBurnsRally.ini XRes/YRes). A scripted window takes
// input only from script commands: the real mouse and keyboard are ignored, so runs are repeatable.
bool openWindow(bool scripted, std::string& error);
bool windowOpen();
bool windowScripted();
int windowWidth();
int windowHeight();
// The window's position on the screen (WM_MOUSEWHEEL carries screen coordinates).
void windowScreenPosition(int& x, int& y);

// Sends a message through the window's current procedure, as the system does. False without a window.
bool sendMessage(uint32_t message, rbr::platform::WParam wParam, rbr::platform::LParam lParam);

// What reached the host's own window procedure since the last take.
struct Message {
    uint32_t message;
    rbr::platform::WParam wParam;
    rbr::platform::LParam lParam;
};
std::vector<Message> takeHostMessages();
// Called by the host's own window procedure.
void noteHostMessage(const Message& message);

// The window's client size: XRes and YRes of the host's RichardBurnsRally.ini, or the host's defaults.
void hostWindowSize(int& width, int& height);

// The cursor's display counter and its ShowCursor calls so far.
struct CursorState {
    int32_t counter;
    uint32_t showCalls, hideCalls;
    bool shown;
};
CursorState cursorState();

// Handles pending window-system events: closing the window, and the real input of an unscripted
// window (turned into messages). Returns false once the player has closed the window.
bool pumpEvents();
// The game's teardown when the player quits, before the process exits: the pass's texture and the device
// (context) released, the window destroyed. Whoever else holds the device keeps it alive; the game does
// not wait for them. Nothing without a window.
void closeWindow();
bool windowClosed();
// Writes the frame drawn so far (before it is presented) as a PNG. False with a message.
bool saveFrame(const std::string& path, std::string& error);
// Shows or hides the real cursor as the display counter says and puts the frame on the screen.
void presentFrame();

// The graphics device lost and reset as a game does after Alt+Tab from full screen or a display mode
// change, with the window at a new size (or its own). Direct3D 9: TestCooperativeLevel, then Reset; the
// report gives both results and the device's references before and after (a resource someone did
// not release and re-create shows there). OpenGL loses nothing: the window and its drawable take the
// size. False when the device could not be reset, with the report in `error`.
bool resetDevice(int width, int height, std::string& report, std::string& error);

}  // namespace sim
