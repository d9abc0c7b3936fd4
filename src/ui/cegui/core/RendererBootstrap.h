#pragma once
// The one renderer-specific step of the GUI: starting the library on the host's device and stopping
// it again after a failed start. Each build links one implementation (OpenGL for the simulator's
// window; the Windows DLL's Direct3D 9 one comes with its renderer).

namespace rbr::ui::cegui {

// Starts the library's system with its renderer on `device`; throws the library's exception (or
// std::runtime_error when there is no device).
void startRenderer(void* device);
// Destroys what startRenderer made; nothing when it made nothing.
void stopRenderer();

}  // namespace rbr::ui::cegui
