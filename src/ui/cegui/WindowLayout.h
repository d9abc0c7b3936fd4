#pragma once
// Building windows in code: plug-in windows are laid out in pixels (zero scale).
#include <CEGUI/WindowManager.h>

namespace rbr::ui::cegui {

inline CEGUI::Window* create(const char* type, const char* name, CEGUI::Window* parent) {
    CEGUI::Window* window = CEGUI::WindowManager::getSingleton().createWindow(type, name);
    parent->addChild(window);
    return window;
}

inline void place(CEGUI::Window* window, float x, float y, float width, float height) {
    window->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
    window->setSize(CEGUI::USize(CEGUI::UDim(0, width), CEGUI::UDim(0, height)));
}

}  // namespace rbr::ui::cegui
