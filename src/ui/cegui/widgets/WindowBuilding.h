#pragma once
// What the windows built in code share: child windows placed in pixels, texts from the main language
// strings and the location spinners' range.
#include <string>

namespace CEGUI {
class Window;
}

namespace rbr::ui::cegui {

class RbrSpinner;

// A window of type made and added to parent.
CEGUI::Window* createChild(const char* type, const char* name, CEGUI::Window* parent);
// Position and size in pixels.
void placeAt(CEGUI::Window* window, float x, float y, float width, float height);
// key translated through the main strings file.
std::string mainText(const char* key);
// A location from 0 to maximum, which the spinner's tooltip tells.
void setLocationRange(RbrSpinner& spinner, float maximum);

}  // namespace rbr::ui::cegui
