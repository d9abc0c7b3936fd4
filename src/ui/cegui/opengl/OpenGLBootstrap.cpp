// The GUI on the simulator's OpenGL context, which is current whenever the host reports or draws.
#include <CEGUI/RendererModules/OpenGL/GLRenderer.h>

#include <stdexcept>

#include "core/host/HostImage.h"
#include "ui/cegui/RendererBootstrap.h"

namespace rbr::ui::cegui {

namespace {
bool& started() {
    static bool value = false;
    return value;
}
}  // namespace

void startRenderer(void* device) {
    const auto* gl = static_cast<const abi::HostGlDevice*>(device);
    if (!gl || gl->kind != abi::kGlDeviceKind) throw std::runtime_error("the host has no OpenGL device");
    CEGUI::OpenGLRenderer::bootstrapSystem(CEGUI::Sizef(float(gl->width), float(gl->height)));
    started() = true;
}

void stopRenderer() {
    if (!started()) return;
    started() = false;
    CEGUI::OpenGLRenderer::destroySystem();
}

}  // namespace rbr::ui::cegui
