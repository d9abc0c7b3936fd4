// The host's window on Windows: a real Win32 window whose procedure the plug-in may replace, and a
// Direct3D 9 device on it. Script input is posted to the window and dispatched through its current
// procedure, as the system delivers a player's input.
#include "window/GameWindow.h"

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/GamePrecision.h"
#include "host/HostMemory.h"
#include "host/StackCheck.h"
#include "window/HostPass.h"
#include "window/PlayView.h"

namespace sim {

namespace {

constexpr const char* kClassName = "KorvaneHostWindow";
constexpr D3DCOLOR kBackground = D3DCOLOR_XRGB(0x30, 0x38, 0x30);

struct Window {
    HWND handle = nullptr;
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    int width = 0, height = 0;
    bool scripted = true;
    bool closed = false;
    bool inScene = false;
};

Window& window() {
    static Window w;
    return w;
}

bool isInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           message == WM_MOUSELEAVE;
}

// The host's own window procedure: the game handles no input the plug-in sends on; it notes each input
// message and leaves the rest to the system.
LRESULT CALLBACK hostWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isInput(message)) {
        noteHostMessage({message, wParam, lParam});
        return 0;
    }
    if (message == WM_CLOSE) {
        window().closed = true;
        return 0;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

std::string systemError(const char* what, long code) {
    char text[32];
    std::snprintf(text, sizeof text, " (0x%08lx)", static_cast<unsigned long>(code));
    return what + std::string(text);
}

HWND createWindow(int width, int height) {
    WNDCLASSA windowClass{};  // no CS_DBLCLKS: a double-click is two down/up pairs, as in the game
    windowClass.lpfnWndProc = &hostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    // A popup at the screen's corner: client and screen coordinates agree, the whole client area shows.
    return CreateWindowExA(0, kClassName, "Korvane - host simulator", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                           nullptr, nullptr, windowClass.hInstance, nullptr);
}

D3DPRESENT_PARAMETERS presentParameters(const Window& w) {
    D3DPRESENT_PARAMETERS parameters{};
    parameters.Windowed = TRUE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = w.handle;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferWidth = UINT(w.width);
    parameters.BackBufferHeight = UINT(w.height);
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    // A scripted run draws as fast as it can; the player gets the display's pace.
    parameters.PresentationInterval = w.scripted ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_DEFAULT;
    return parameters;
}

bool createDevice(Window& w, std::string& error) {
    w.direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!w.direct3d) {
        error = "no Direct3D 9";
        return false;
    }
    D3DPRESENT_PARAMETERS parameters = presentParameters(w);
    // Hardware vertex processing, as the game's own device: the GUI's vertices cost the host five times
    // as much under software processing. Software only where the adapter cannot.
    HRESULT result = w.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, w.handle,
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                              &parameters, &w.device);
    if (FAILED(result))
        result = w.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, w.handle,
                                          D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &parameters,
                                          &w.device);
    if (FAILED(result)) {
        error = systemError("cannot create the Direct3D 9 device", result);
        w.direct3d->Release();
        w.direct3d = nullptr;
        return false;
    }
    return true;
}

#if defined(_WIN64)
void deliver(const MSG& message) { DispatchMessageA(&message); }
#else
// A procedure that is code of a loaded module (not a handle the system keeps for a procedure of the
// other character set).
bool isModuleCode(WNDPROC procedure) {
    MEMORY_BASIC_INFORMATION info{};
    constexpr DWORD kExecutable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return VirtualQuery(reinterpret_cast<const void*>(procedure), &info, sizeof info) == sizeof info &&
           info.Type == MEM_IMAGE && (info.Protect & kExecutable) != 0;
}

// The system calls a window procedure through a wrapper that puts the stack pointer back, which hides a
// procedure that pops the wrong number of bytes; the simulator's own delivery calls the window's
// procedure through the stack check instead. Not seen: what the system sends itself, and the plug-in's
// call of the previous procedure (CallWindowProcA).
void deliver(const MSG& message) {
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(message.hwnd, GWLP_WNDPROC));
    if (!procedure || !isModuleCode(procedure)) {
        const GamePrecision game;
        DispatchMessageA(&message);
        return;
    }
    checkedCall("the window procedure", procedure, message.hwnd, message.message, message.wParam, message.lParam);
}
#endif

// The procedure installed may be the plug-in's.
void dispatch(const MSG& message) {
    TranslateMessage(&message);
    const GamePrecision game;
    DispatchMessageA(&message);
}

void endScene() {
    Window& w = window();
    if (!w.inScene) return;
    w.device->EndScene();
    w.inScene = false;
}

}  // namespace

bool openWindow(bool scripted, std::string& error) {
    Window& w = window();
    if (w.handle) {
        error = "the window is open already";
        return false;
    }
    hostWindowSize(w.width, w.height);
    w.scripted = scripted;
    w.handle = createWindow(w.width, w.height);
    if (!w.handle) {
        error = systemError("cannot open the window", long(GetLastError()));
        return false;
    }
    if (!createDevice(w, error)) {
        DestroyWindow(w.handle);
        w.handle = nullptr;
        return false;
    }
    // What the system sent while the window appeared is no input of the script's.
    pumpEvents();
    takeHostMessages();
    image().mainWindow = w.handle;
    image().graphicsDevice = w.device;
    return true;
}

bool windowOpen() { return window().handle != nullptr; }
bool windowScripted() { return window().scripted; }
int windowWidth() { return window().width; }
int windowHeight() { return window().height; }

void windowScreenPosition(int& x, int& y) {
    POINT corner{0, 0};
    if (window().handle) ClientToScreen(window().handle, &corner);
    x = corner.x;
    y = corner.y;
}

// Posted into the window's queue and dispatched at once, so that each script command is handled
// before the next one, through whatever procedure is installed now. Not translated: the input layer
// sends the characters TranslateMessage would make itself, and translating here as well typed each
// character twice.
bool sendMessage(uint32_t message, rbr::platform::WParam wParam, rbr::platform::LParam lParam) {
    const HWND handle = window().handle;
    if (!handle || !PostMessageA(handle, message, WPARAM(wParam), LPARAM(lParam))) return false;
    MSG posted;
    while (PeekMessageA(&posted, handle, message, message, PM_REMOVE)) {
        deliver(posted);
        if (posted.wParam == WPARAM(wParam) && posted.lParam == LPARAM(lParam)) break;
    }
    return true;
}

// The system keeps the counter: read it with a pair of calls that leave it as it was. The calls
// themselves are the plug-in's business and not counted here.
CursorState cursorState() {
    const int counter = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return {counter, 0, 0, counter >= 0};
}

bool pumpEvents() {
    Window& w = window();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            w.closed = true;
            continue;
        }
        // A scripted window takes its input from the script alone, so runs are repeatable.
        if (w.scripted && isInput(message.message)) continue;
        dispatch(message);
    }
    return !w.closed;
}

// The window's procedure may be the plug-in's: WM_DESTROY and WM_NCDESTROY go through it, as in a game.
void closeWindow() {
    Window& w = window();
    if (!w.handle) return;
    endScene();
    releaseHostPass();
    w.device->Release();
    w.device = nullptr;
    w.direct3d->Release();
    w.direct3d = nullptr;
    const GamePrecision game;
    DestroyWindow(w.handle);
    w.handle = nullptr;
}

namespace {
ULONG references(IDirect3DDevice9* device) {
    device->AddRef();
    return device->Release();
}
}  // namespace

// The game's way back from a lost device: it waits until the device can be reset, then resets it with
// the present parameters of the (new) display mode. Whatever lives in the default pool must be gone by
// then, or Reset fails with an invalid call and the game cannot draw again.
bool resetDevice(int width, int height, std::string& report, std::string& error) {
    Window& w = window();
    if (!w.device) {
        error = "no window (use 'window' first)";
        return false;
    }
    endScene();
    if (width != w.width || height != w.height)
        SetWindowPos(w.handle, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pumpEvents();
    const HRESULT level = w.device->TestCooperativeLevel();
    const ULONG before = references(w.device);
    const int oldWidth = w.width, oldHeight = w.height;
    w.width = width;
    w.height = height;
    D3DPRESENT_PARAMETERS parameters = presentParameters(w);
    const HRESULT result = w.device->Reset(&parameters);
    const ULONG after = references(w.device);
    char text[200];
    std::snprintf(text, sizeof text,
                  "device-reset %dx%d: cooperative level 0x%08lx, Reset 0x%08lx, device references %lu before, "
                  "%lu after",
                  width, height, static_cast<unsigned long>(level), static_cast<unsigned long>(result),
                  static_cast<unsigned long>(before), static_cast<unsigned long>(after));
    report = text;
    if (SUCCEEDED(result)) return true;
    // The device stays lost: the game cannot draw until a Reset succeeds.
    w.width = oldWidth;
    w.height = oldHeight;
    error = report + ": the device cannot be reset";
    return false;
}

bool windowClosed() { return window().closed; }

bool saveFrame(const std::string& path, std::string& error) {
    Window& w = window();
    endScene();
    IDirect3DSurface9* backBuffer = nullptr;
    HRESULT result = w.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    if (SUCCEEDED(result)) {
        result = D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, backBuffer, nullptr, nullptr);
        backBuffer->Release();
    }
    if (FAILED(result)) error = systemError(("cannot write " + path).c_str(), result);
    return SUCCEEDED(result);
}

void presentFrame() {
    Window& w = window();
    if (!w.device) return;
    endScene();
    w.device->Present(nullptr, nullptr, nullptr, nullptr);
}

// The stage's picture is OpenGL code of the Linux program: here the frame is the background alone,
// under what the plug-in draws.
void drawStageView() {
    Window& w = window();
    if (!w.device) return;
    // The whole frame in its own colour, whatever the host's 3D pass left set.
    const D3DVIEWPORT9 screen{0, 0, DWORD(w.width), DWORD(w.height), 0.f, 1.f};
    w.device->SetViewport(&screen);
    w.device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    w.device->SetRenderState(D3DRS_SRGBWRITEENABLE, FALSE);
    w.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBackground, 1.0f, 0);
    w.inScene = SUCCEEDED(w.device->BeginScene());
}

void drawHudPanel() {}

}  // namespace sim
