// The GUI tests' renderer: the library's null renderer, which draws nothing and needs no display.
#include <CEGUI/RendererModules/Null/Renderer.h>
#include <CEGUI/GUIContext.h>
#include <CEGUI/MouseCursor.h>
#include <CEGUI/System.h>

#include "ui/cegui/core/RendererBootstrap.h"

namespace rbr::ui::cegui {

// A screen of the default resolution, so that mouse positions and the double-click area are real.
void startRenderer(void*) {
    CEGUI::NullRenderer& renderer = CEGUI::NullRenderer::bootstrapSystem();
    renderer.setDisplaySize(CEGUI::Sizef(1024, 768));
    CEGUI::System::getSingleton().notifyDisplaySizeChanged(CEGUI::Sizef(1024, 768));
    // The cursor took its area from the renderer's first size of zero.
    const CEGUI::Rectf screen(0, 0, 1024, 768);
    CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().setConstraintArea(&screen);
}
void stopRenderer() { CEGUI::NullRenderer::destroySystem(); }
// No device, no state to keep.
bool beginGuiDraw() { return true; }
void endGuiDraw() {}

}  // namespace rbr::ui::cegui
