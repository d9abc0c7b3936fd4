#pragma once
// The window system's input: the player's mouse and keyboard turned into the Win32 messages a window
// of a class without CS_DBLCLKS receives (a double-click is two down/up pairs), with their numeric
// values and parameter encoding, sent to the window with sendMessage(). Script commands and the real
// devices (through each system's adapter) make the same events.
#include "window/Keyboard.h"

namespace sim {

enum class MouseButton { Left, Right, Middle };

void inputMouseMove(int x, int y);
void inputMouseButton(MouseButton button, bool down);
// Notches away from the player are positive.
void inputWheel(int notches);
void inputMouseLeave();
void inputKey(const Key& key, bool down);
// Text typed (UTF-8), as characters without keys of their own.
void inputText(const char* utf8);

// Where the mouse is in the window's client area.
void mousePosition(int& x, int& y);

}  // namespace sim
