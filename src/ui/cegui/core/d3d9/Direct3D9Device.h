#pragma once
// What the GUI keeps of the host's Direct3D 9 device besides the library's renderer: the state block
// its draw is wrapped in, and the watch on the device's Reset.
struct IDirect3DDevice9;

namespace rbr::ui::cegui::d3d9 {

// The state block the host's state is kept in around each draw. A state block must be gone before the
// device's Reset (it holds the host's resources), so it is released before and made again after.
bool createHostStateBlock(IDirect3DDevice9* device);
void releaseHostStateBlock();

// Watches the device's Reset, as overlays do: the renderer's default-pool resources (the windows'
// render-target textures) and the state block are released before the host's Reset and made again
// after it succeeds, when the GUI also takes the new display size. Once per device; the watch stays.
void watchDeviceReset(IDirect3DDevice9* device);
// True from a Reset's start until one succeeds: the GUI's resources are released, nothing is drawn.
bool deviceResetPending();

}  // namespace rbr::ui::cegui::d3d9
