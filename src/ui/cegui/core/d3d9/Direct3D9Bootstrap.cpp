// The GUI on the host's Direct3D 9 device (the Windows DLL). The library is linked statically there.
#include <d3d9.h>

#include <CEGUI/RendererModules/Direct3D9/Renderer.h>
#include <CEGUI/FactoryModule.h>
#include <CEGUI/System.h>

#include <stdexcept>

#include "ui/cegui/core/RendererBootstrap.h"
#include "ui/cegui/core/d3d9/Direct3D9Device.h"

// A static build of the library leaves the window renderer module to the program: ours is the core set.
extern "C" CEGUI::FactoryModule& getWindowRendererFactoryModule();
extern "C" CEGUI::FactoryModule& getWindowFactoryModule() { return getWindowRendererFactoryModule(); }

namespace rbr::ui::cegui {

void startRenderer(void* device) {
    if (!device) throw std::runtime_error("the host has no Direct3D 9 device");
    auto* d3d = static_cast<LPDIRECT3DDEVICE9>(device);
    CEGUI::Direct3D9Renderer::bootstrapSystem(d3d);
    if (!d3d9::createHostStateBlock(d3d)) throw std::runtime_error("no state block on the host's device");
    d3d9::watchDeviceReset(d3d);
}

void stopRenderer() {
    d3d9::releaseHostStateBlock();
    // The system exists only after a whole start.
    if (!CEGUI::System::getSingletonPtr()) return;
    CEGUI::Direct3D9Renderer::destroySystem();
}

}  // namespace rbr::ui::cegui
