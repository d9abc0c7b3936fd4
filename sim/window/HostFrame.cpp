#include "window/HostFrame.h"

#include "window/GameWindow.h"
#include "window/HostPass.h"
#include "host/HostFunctions.h"
#include "host/HostMemory.h"
#include "window/PlayView.h"

namespace sim {

namespace {

constexpr int kDriving = 1;

FrameCounts g_counts{};

}  // namespace

void drawHud() {
    ++g_counts.pluginHud;
    if (!windowOpen()) return;
    drawHudPanel();
    // Called inside the per-frame call: the HUD is the host's own drawing, and its pass goes on after.
    if (hostPassEnabled()) setHostPassStates();
}

bool hostFrame(const std::function<void()>& beforePresent) {
    ++g_counts.frames;
    if (!windowOpen()) {
        callFrameSite();
        return true;
    }
    const bool open = pumpEvents();
    drawStageView();
    // While driving the host shows its HUD; in a replay only a call of drawHud() does.
    if (image().gameMode == kDriving) {
        ++g_counts.hostHud;
        drawHudPanel();
    }
    const bool pass = hostPassEnabled();
    if (pass) setHostPassStates();
    callFrameSite();
    if (pass) drawHostPass();
    if (beforePresent) beforePresent();
    presentFrame();
    return open;
}

FrameCounts frameCounts() { return g_counts; }

}  // namespace sim
