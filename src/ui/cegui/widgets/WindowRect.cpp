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

// A window not where it was last shown was moved by the player: that is its place from now on.
void PaceNoteUiManager::placeInside(CEGUI::Window* window) {
    Placement& place = placements_[window];
    const float x = window->getXPosition().d_offset, y = window->getYPosition().d_offset;
    if (x != place.shownX || y != place.shownY) {
        place.x = x;
        place.y = y;
    }
    window->setXPosition(CEGUI::UDim(0, place.x));
    window->setYPosition(CEGUI::UDim(0, place.y));
    moveInside(window);
    place.shownX = window->getXPosition().d_offset;
    place.shownY = window->getYPosition().d_offset;
}

void PaceNoteUiManager::restoreWindowRect(CEGUI::Window* window) {
    if (!window) return;
    const ini::Rect rect = WindowPositionSetting(window->getName().c_str(), currentRect(window)).read();
    window->setXPosition(CEGUI::UDim(0, rect.x));
    window->setYPosition(CEGUI::UDim(0, rect.y));
    placements_[window] = {rect.x, rect.y, rect.x, rect.y};
    // A size beyond the screen is not taken: the window keeps the size it built itself with.
    if (rect.width >= 0 && rect.width <= float(XResSetting().read())) window->setWidth(CEGUI::UDim(0, rect.width));
    if (rect.height >= 0 && rect.height <= float(YResSetting().read()))
        window->setHeight(CEGUI::UDim(0, rect.height));

    // A window that opens comes to the front, inside the screen, whatever place it had; on a screen
    // grown again it goes back to its own place.
    placeInside(window);
    window->subscribeEvent(CEGUI::Window::EventShown, [this, window](const CEGUI::EventArgs&) {
        placeInside(window);
        window->moveToFront();
        return true;
    });
    if (CEGUI::Window* parent = window->getParent())
        parent->subscribeEvent(CEGUI::Window::EventSized, [this, window](const CEGUI::EventArgs&) {
            placeInside(window);
            return false;
        });
}

void PaceNoteUiManager::saveWindowRect(CEGUI::Window* window) {
    if (!window) return;
    placeInside(window);  // takes a move of the player's as the window's place
    ini::Rect rect = currentRect(window);
    const Placement& place = placements_[window];
    rect.x = place.x;
    rect.y = place.y;
    WindowPositionSetting(window->getName().c_str(), currentRect(window)).write(rect);
}

}  // namespace rbr::ui::cegui
