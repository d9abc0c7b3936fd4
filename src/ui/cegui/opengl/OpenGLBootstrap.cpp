// The GUI on the simulator's OpenGL context: the context is the device and must be current.
#include <CEGUI/RendererModules/OpenGL/GLRenderer.h>

#include <stdexcept>

#include "ui/cegui/RendererBootstrap.h"

namespace rbr::ui::cegui {

namespace {
bool& started() {
    static bool value = false;
    return value;
}
}  // namespace

void startRenderer(void* device) {
    if (!device) throw std::runtime_error("the host has no graphics device");
    CEGUI::OpenGLRenderer::bootstrapSystem();
    started() = true;
}

void stopRenderer() {
    if (!started()) return;
    started() = false;
    CEGUI::OpenGLRenderer::destroySystem();
}

}  // namespace rbr::ui::cegui
