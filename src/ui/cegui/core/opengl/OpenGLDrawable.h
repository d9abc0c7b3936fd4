#pragma once
// The host's OpenGL drawable as the GUI knows it.

namespace rbr::ui::cegui {

// Gives the GUI the drawable's size when the host changed it (its windows follow).
void followDrawableSize();

}  // namespace rbr::ui::cegui
