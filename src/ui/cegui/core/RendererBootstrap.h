#pragma once
// The renderer-specific steps of the GUI: starting the library on the host's device, stopping it again
// after a failed start, and wrapping each draw so that the host's device state is what it was. Each
// build links one implementation (OpenGL for the simulator's window; the Windows DLL's Direct3D 9 one
// comes with its renderer).

namespace rbr::ui::cegui {

// Starts the library's system with its renderer on `device`; throws the library's exception (or
// std::runtime_error when there is no device).
void startRenderer(void* device);
// Destroys what startRenderer made; nothing when it made nothing.
void stopRenderer();

// Before the GUI draws: keeps the host's device state and sets what the GUI draws with, whatever the
// host left set; the display follows the host's drawable. False when the GUI cannot draw now (the
// device is lost or its reset is pending), with nothing kept.
bool beginGuiDraw();
// After the GUI drew (also when it threw): the device state the host had before beginGuiDraw.
void endGuiDraw();

}  // namespace rbr::ui::cegui
