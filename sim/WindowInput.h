#pragma once
// The window system's input: SDL events turned into the Win32 messages a window of a class without
// CS_DBLCLKS receives (a double-click is two down/up pairs), with their numeric values and parameter
// encoding, sent through the window's current procedure. Script commands make the same SDL events.
#include <SDL_events.h>

namespace sim {

void deliverInput(const SDL_Event& event);

// Where the mouse is in the window's client area.
void mousePosition(int& x, int& y);

}  // namespace sim
