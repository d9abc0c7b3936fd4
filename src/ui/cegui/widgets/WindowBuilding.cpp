/*
 * Helpers for windows built in code. They create windows through the WindowManager singleton and
 * add them to a parent, place them in pixels or in scale-offset pairs, build frameless static-text
 * labels, and set a location spinner's range and tooltip.
 */
#include "ui/cegui/widgets/WindowBuilding.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>

#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/RbrSpinner.h"

namespace rbr::ui::cegui {

CEGUI::Window* createChildWindow(const char* type, const char* name, CEGUI::Window* parent) {
    CEGUI::Window* window = CEGUI::WindowManager::getSingleton().createWindow(type, name);
    // parent must not be null: the new window is added to it before being returned.
    parent->addChild(window);
    return window;
}

void placeAt(CEGUI::Window* window, float x, float y, float width, float height) {
    // Scale is zero, so the numbers are pixels from the parent's top-left; x = 10 means 10 px in.
    placeAt(window, CEGUI::UDim(0, x), CEGUI::UDim(0, y), CEGUI::UDim(0, width), CEGUI::UDim(0, height));
}

void placeAt(CEGUI::Window* window, CEGUI::UDim x, CEGUI::UDim y, CEGUI::UDim width, CEGUI::UDim height) {
    window->setPosition(CEGUI::UVector2(x, y));
    window->setSize(CEGUI::USize(width, height));
}

CEGUI::Window* createLabel(CEGUI::Window* parent, const char* name, const std::string& text, float x, float y,
                           float width, float height, const char* horizontal, const char* vertical) {
    CEGUI::Window* window = createChild("TaharezLook/StaticText", name, parent);
    placeAt(window, x, y, width, height);
    window->setProperty("FrameEnabled", "false");
    window->setProperty("BackgroundEnabled", "false");
    window->setProperty("VertFormatting", vertical);
    window->setProperty("HorzFormatting", horizontal);
    window->setText(utf8(text));
    // A right-aligned text wider than its label wraps onto a second line instead of losing its start.
    const CEGUI::Font* font = window->getFont();
    // The 10 px leave room for the text's inner margin. With width 100, a text 95 px wide switches
    // to wrapping. This applies only to "RightAligned" and only when the label has a font.
    if (font && std::string(horizontal) == "RightAligned" && font->getTextExtent(window->getText()) > width - 10)
        window->setProperty("HorzFormatting", "WordWrapRightAligned");
    return window;
}

void setLocationRange(RbrSpinner& spinner, float maximum) {
    spinner.setMinimumValue(0);
    spinner.setMaximumValue(maximum);
    char tip[32];
    // A maximum of 1234.56 gives the tooltip "<= 1234.6"; snprintf cuts longer text at 31
    // characters.
    std::snprintf(tip, sizeof tip, "<= %.1f", maximum);
    spinner.setTooltipText(tip);
}

}  // namespace rbr::ui::cegui
