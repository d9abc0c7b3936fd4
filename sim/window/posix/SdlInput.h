#pragma once
// The real mouse and keyboard of the SDL window, as the window system's input events.
#include <SDL_events.h>

namespace sim {

void deliverSdlInput(const SDL_Event& event);

}  // namespace sim
