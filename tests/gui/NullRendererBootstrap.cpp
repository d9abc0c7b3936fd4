// The GUI tests' renderer: the library's null renderer, which draws nothing and needs no display.
#include <CEGUI/RendererModules/Null/Renderer.h>

#include "ui/cegui/RendererBootstrap.h"

namespace rbr::ui::cegui {

void startRenderer(void*) { CEGUI::NullRenderer::bootstrapSystem(); }
void stopRenderer() { CEGUI::NullRenderer::destroySystem(); }

}  // namespace rbr::ui::cegui
