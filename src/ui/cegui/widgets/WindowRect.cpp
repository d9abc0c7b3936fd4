// The editor windows' rectangles in WindowPositions.ini, under the window's name.
#include <CEGUI/Window.h>

#include <algorithm>

#include "core/Settings.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace rbr::ui::cegui {

namespace {
// Plug-in windows are laid out with zero scale, so the offsets are pixels.
ini::Rect currentRect(const CEGUI::Window* window) {
    return {window->getXPosition().d_offset, window->getYPosition().d_offset, window->getWidth().d_offset,
            window->getHeight().d_offset};
}

// Moves a window whole into its parent (the screen), keeping its size; one larger than the screen
// goes to the top-left corner, where its title bar is.
void moveInside(CEGUI::Window* window) {
    const CEGUI::Window* parent = window->getParent();
    if (!parent) return;
    const CEGUI::Sizef screen = parent->getPixelSize();
    const CEGUI::Sizef size = window->getPixelSize();
    if (screen.d_width <= 0 || screen.d_height <= 0) return;
    const float x = window->getXPosition().d_offset, y = window->getYPosition().d_offset;
    const float inX = std::max(0.0f, std::min(x, screen.d_width - size.d_width));
    const float inY = std::max(0.0f, std::min(y, screen.d_height - size.d_height));
    if (inX != x) window->setXPosition(CEGUI::UDim(0, inX));
    if (inY != y) window->setYPosition(CEGUI::UDim(0, inY));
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

    // A window that opens comes to the front, inside the screen, whatever place it had.
    moveInside(window);
    window->subscribeEvent(CEGUI::Window::EventShown, [window](const CEGUI::EventArgs&) {
        moveInside(window);
        window->moveToFront();
        return true;
    });
    if (CEGUI::Window* parent = window->getParent())
        parent->subscribeEvent(CEGUI::Window::EventSized, [window](const CEGUI::EventArgs&) {
            moveInside(window);
            return false;
        });
}

void PaceNoteUiManager::saveWindowRect(CEGUI::Window* window) {
    if (!window) return;
    WindowPositionSetting(window->getName().c_str(), currentRect(window)).write(currentRect(window));
}

}  // namespace rbr::ui::cegui
