// The GUI on the simulator's OpenGL context, which is current whenever the host reports or draws.
#include <CEGUI/RendererModules/OpenGL/GLRenderer.h>
#include <CEGUI/System.h>

#include <stdexcept>

#include "core/host/HostRecords.h"
#include "ui/cegui/core/RendererBootstrap.h"
#include "ui/cegui/core/opengl/OpenGLDrawable.h"

namespace rbr::ui::cegui {

namespace {
const abi::HostGlDevice* g_device = nullptr;
}  // namespace

void startRenderer(void* device) {
    const auto* gl = static_cast<const abi::HostGlDevice*>(device);
    if (!gl || gl->kind != abi::kGlDeviceKind) throw std::runtime_error("the host has no OpenGL device");
    CEGUI::OpenGLRenderer::bootstrapSystem(CEGUI::Sizef(float(gl->width), float(gl->height)));
    g_device = gl;
}

void stopRenderer() {
    g_device = nullptr;
    // The system exists only after a whole start.
    if (!CEGUI::System::getSingletonPtr()) return;
    CEGUI::OpenGLRenderer::destroySystem();
}

// The host's record carries its drawable's size, which a display mode change (a resized window) changes.
void followDrawableSize() {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (!g_device || !system) return;
    const CEGUI::Sizef size(float(g_device->width), float(g_device->height));
    if (size.d_width > 0 && size.d_height > 0 && size != system->getRenderer()->getDisplaySize())
        system->notifyDisplaySizeChanged(size);
}

}  // namespace rbr::ui::cegui
