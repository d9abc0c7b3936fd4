#pragma once
// The recce's share of the host window's keys: each key the window hook passes on, unless the author is
// typing into a text box of the GUI.
#include <cstdint>

namespace rbr::ui::cegui {

// Whether a text box of the GUI (an edit box that is not read-only) has the keyboard focus.
bool textBoxHasFocus();
// Called by the window hook's input for every key pressed.
void recceKeyDown(uint32_t scanCode, bool typing);

}  // namespace rbr::ui::cegui
