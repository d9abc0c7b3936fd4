// The GUI on the simulator's OpenGL context, which is current whenever the host reports or draws.
#include <CEGUI/RendererModules/OpenGL/GLRenderer.h>
#include <CEGUI/System.h>

#include <stdexcept>

#include "core/host/HostRecords.h"
#include "ui/cegui/core/RendererBootstrap.h"

namespace rbr::ui::cegui {

void startRenderer(void* device) {
    const auto* gl = static_cast<const abi::HostGlDevice*>(device);
    if (!gl || gl->kind != abi::kGlDeviceKind) throw std::runtime_error("the host has no OpenGL device");
    CEGUI::OpenGLRenderer::bootstrapSystem(CEGUI::Sizef(float(gl->width), float(gl->height)));
}

void stopRenderer() {
    // The system exists only after a whole start.
    if (!CEGUI::System::getSingletonPtr()) return;
    CEGUI::OpenGLRenderer::destroySystem();
}

}  // namespace rbr::ui::cegui
