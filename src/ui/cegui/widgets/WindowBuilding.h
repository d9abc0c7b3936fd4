#pragma once
// What the windows built in code share: child windows made and placed, labels and the location
// spinners' range.
#include <CEGUI/UDim.h>

#include <string>

namespace CEGUI {
class Window;
}

namespace rbr::ui::cegui {

class RbrSpinner;

// A window of type made and added to parent.
CEGUI::Window* createChildWindow(const char* type, const char* name, CEGUI::Window* parent);
// The same, as the window class that type makes.
template <class T = CEGUI::Window>
T* createChild(const char* type, const char* name, CEGUI::Window* parent) {
    return static_cast<T*>(createChildWindow(type, name, parent));
}
// Position and size in pixels.
void placeAt(CEGUI::Window* window, float x, float y, float width, float height);
// Position and size as (scale, offset) pairs.
void placeAt(CEGUI::Window* window, CEGUI::UDim x, CEGUI::UDim y, CEGUI::UDim width, CEGUI::UDim height);
// A static text without frame or background, placed in pixels and aligned within its box by the GUI
// library's formatting names.
CEGUI::Window* createLabel(CEGUI::Window* parent, const char* name, const std::string& text, float x, float y,
                           float width, float height, const char* horizontal = "RightAligned",
                           const char* vertical = "VertCentred");
// A location from 0 to maximum, which the spinner's tooltip tells.
void setLocationRange(RbrSpinner& spinner, float maximum);

}  // namespace rbr::ui::cegui
