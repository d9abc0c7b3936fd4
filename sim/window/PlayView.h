#pragma once
// The simulator's picture of the game in the window: the stage's road around the car in the view the
// player chose (ViewMode: behind the car or from above), the next pace notes, a map of the whole stage,
// the camera in use and the dashboards where the host keeps them; and the HUD (stage clock, speed).
namespace sim {

void drawStageView();
void drawHudPanel();

}  // namespace sim
