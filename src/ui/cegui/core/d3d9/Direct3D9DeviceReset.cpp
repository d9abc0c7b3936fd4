// The host's device Reset, watched through the device's method table as overlays do. Direct3D 9 fails
// a Reset while anything of the default pool lives; the GUI's windows draw through render-target
// textures there, so the host could never recover from a lost device (Alt+Tab from full screen, a
// display mode change, the lock screen) without the GUI letting them go first.
#include <d3d9.h>

#include <CEGUI/RendererModules/Direct3D9/Renderer.h>
#include <CEGUI/System.h>

#include "platform/Memory.h"
#include "ui/cegui/core/d3d9/Direct3D9Device.h"

namespace rbr::ui::cegui::d3d9 {

namespace {

using ResetFn = HRESULT(STDMETHODCALLTYPE*)(IDirect3DDevice9*, D3DPRESENT_PARAMETERS*);
// IDirect3DDevice9's methods in declaration order: IUnknown's three, then TestCooperativeLevel ...
// GetNumberOfSwapChains, Reset.
constexpr size_t kResetSlot = 16;

IDirect3DDevice9* g_device = nullptr;
ResetFn g_previous = nullptr;
bool g_pending = false;

CEGUI::Direct3D9Renderer* renderer() {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    return system ? static_cast<CEGUI::Direct3D9Renderer*>(system->getRenderer()) : nullptr;
}

// The library's exceptions stay here: the host called its own device.
void beforeReset(CEGUI::Direct3D9Renderer& gui) {
    if (g_pending) return;  // released at a Reset that failed: still released
    g_pending = true;
    releaseHostStateBlock();
    try {
        gui.preD3DReset();
    } catch (...) {
    }
}

// The textures come back empty and the display may have a new size: every window is drawn again.
void afterReset(CEGUI::Direct3D9Renderer& gui, IDirect3DDevice9* device) {
    try {
        gui.postD3DReset();
    } catch (...) {
    }
    createHostStateBlock(device);
    g_pending = false;
}

HRESULT STDMETHODCALLTYPE watchedReset(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* parameters) {
    CEGUI::Direct3D9Renderer* gui = device == g_device ? renderer() : nullptr;
    if (!gui) return g_previous(device, parameters);
    beforeReset(*gui);
    const HRESULT result = g_previous(device, parameters);
    if (SUCCEEDED(result)) afterReset(*gui, device);
    return result;
}

}  // namespace

void watchDeviceReset(IDirect3DDevice9* device) {
    g_device = device;
    void** slot = *reinterpret_cast<void***>(device) + kResetSlot;
    if (*slot == reinterpret_cast<void*>(&watchedReset)) return;
    // The table is in the system's read-only data; the page may hold code too.
    platform::Protection before{}, ignored{};
    if (!platform::protectMemory(slot, sizeof *slot, platform::Protection::ReadWriteExecute, before)) return;
    g_previous = reinterpret_cast<ResetFn>(*slot);
    *slot = reinterpret_cast<void*>(&watchedReset);
    platform::protectMemory(slot, sizeof *slot, before, ignored);
}

bool deviceResetPending() { return g_pending; }

}  // namespace rbr::ui::cegui::d3d9
