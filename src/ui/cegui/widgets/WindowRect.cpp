// The editor windows' rectangles in WindowPositions.ini, under the window's name.
#include <CEGUI/Window.h>

#include "core/Settings.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace rbr::ui::cegui {

namespace {
// Plug-in windows are laid out with zero scale, so the offsets are pixels.
ini::Rect currentRect(const CEGUI::Window* window) {
    return {window->getXPosition().d_offset, window->getYPosition().d_offset, window->getWidth().d_offset,
            window->getHeight().d_offset};
}
}  // namespace

void PaceNoteUiManager::restoreWindowRect(CEGUI::Window* window) {
    if (!window) return;
    const ini::Rect rect = WindowPositionSetting(window->getName().c_str(), currentRect(window)).read();
    window->setXPosition(CEGUI::UDim(0, rect.x));
    window->setYPosition(CEGUI::UDim(0, rect.y));
    // A size beyond the screen is not taken: the window keeps the size it built itself with.
    if (rect.width >= 0 && rect.width <= float(XResSetting().read())) window->setWidth(CEGUI::UDim(0, rect.width));
    if (rect.height >= 0 && rect.height <= float(YResSetting().read()))
        window->setHeight(CEGUI::UDim(0, rect.height));
}

void PaceNoteUiManager::saveWindowRect(CEGUI::Window* window) {
    if (!window) return;
    WindowPositionSetting(window->getName().c_str(), currentRect(window)).write(currentRect(window));
}

}  // namespace rbr::ui::cegui
