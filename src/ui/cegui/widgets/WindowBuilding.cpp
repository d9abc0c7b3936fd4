#include "ui/cegui/widgets/WindowBuilding.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>

#include "core/LanguageStrings.h"
#include "ui/cegui/widgets/RbrSpinner.h"

namespace rbr::ui::cegui {

CEGUI::Window* createChild(const char* type, const char* name, CEGUI::Window* parent) {
    CEGUI::Window* window = CEGUI::WindowManager::getSingleton().createWindow(type, name);
    parent->addChild(window);
    return window;
}

void placeAt(CEGUI::Window* window, float x, float y, float width, float height) {
    window->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
    window->setSize(CEGUI::USize(CEGUI::UDim(0, width), CEGUI::UDim(0, height)));
}

std::string mainText(const char* key) {
    return pacenotes::config::translate(key, pacenotes::config::mainStringsFile());
}

void setLocationRange(RbrSpinner& spinner, float maximum) {
    spinner.setMinimumValue(0);
    spinner.setMaximumValue(maximum);
    char tip[32];
    std::snprintf(tip, sizeof tip, "<= %.1f", maximum);
    spinner.setTooltipText(tip);
}

}  // namespace rbr::ui::cegui
