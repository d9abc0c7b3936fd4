#pragma once
// One frame of the host: window events, the view of the stage, the HUD, the per-frame drawing call
// that the plug-in may redirect inside the host's own 3D pass (HostPass.h), and the frame on the screen.
// Without a window only the call is made.
#include <functional>

namespace sim {

// Draws a frame; `beforePresent` runs when it is drawn and not yet on the screen (screenshots).
// False once the player has closed the window.
bool hostFrame(const std::function<void()>& beforePresent = nullptr);

// Host function drawHud(): the HUD of the current frame, under whatever is drawn after it.
void drawHud();

struct FrameCounts {
    unsigned long frames;     // frames drawn
    unsigned long hostHud;    // HUDs the host drew itself (while driving)
    unsigned long pluginHud;  // HUDs drawn through drawHud()
};
FrameCounts frameCounts();

}  // namespace sim
