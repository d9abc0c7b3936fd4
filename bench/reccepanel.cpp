// The recce panel's share of a frame, on the GUI library's null renderer with the game folder's skin:
// driving (the car's location changes the panel every frame), a key pressed in the same frame (every
// line set again) and the car standing still (nothing to set). Beside them a whole GUI frame drawn with
// the panel shown. The goal: the panel's update costs at most 0.2 ms a frame; "goal_ratio" is 0.2 ms
// over the measured time (above 1: within the goal).
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "ui/cegui/recce/ReccePanel.h"
#include "GameSkin.h"

namespace {

using rbr::ui::cegui::ReccePanel;

constexpr double kGoalSeconds = 0.2e-3;
constexpr float kMetresPerFrame = 15.0f / 60.0f;

void startGui() {
    CEGUI::NullRenderer::bootstrapSystem().setDisplaySize(CEGUI::Sizef(1024, 768));
    useGameFolderResources();
    CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLook.scheme");
    CEGUI::FontManager::getSingleton().createFromFile("DejaVuSans-10.font");
    CEGUI::System::getSingleton().getDefaultGUIContext().setDefaultFont("DejaVuSans-10");
}

ReccePanel& panel() {
    static ReccePanel* shown = [] {
        CEGUI::Window* root = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "root");
        CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(root);
        return new ReccePanel(root);  // lives with the GUI library until the process ends
    }();
    return *shown;
}

void withGoal(benchmark::State& state) {
    state.counters["goal_ratio"] =
        benchmark::Counter(kGoalSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

void PanelDriving(benchmark::State& state) {
    float location = 0;
    for (auto _ : state) panel().show(true, 1, location += kMetresPerFrame);
    withGoal(state);
}
BENCHMARK(PanelDriving);

void PanelKeyPressed(benchmark::State& state) {
    float location = 0;
    uint64_t revision = 1;
    for (auto _ : state) panel().show(true, ++revision, location += kMetresPerFrame);
    withGoal(state);
}
BENCHMARK(PanelKeyPressed);

void PanelStill(benchmark::State& state) {
    for (auto _ : state) panel().show(true, 1, 100.0f);
    withGoal(state);
}
BENCHMARK(PanelStill);

void GuiFrameWithPanel(benchmark::State& state) {
    float location = 0;
    CEGUI::System& system = CEGUI::System::getSingleton();
    for (auto _ : state) {
        panel().show(true, 1, location += kMetresPerFrame);
        system.injectTimePulse(1.0f / 60);
        system.getDefaultGUIContext().injectTimePulse(1.0f / 60);
        system.renderAllGUIContexts();
    }
}
BENCHMARK(GuiFrameWithPanel);

}  // namespace

int main(int argc, char** argv) {
    startGui();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CEGUI::NullRenderer::destroySystem();
    return 0;
}
