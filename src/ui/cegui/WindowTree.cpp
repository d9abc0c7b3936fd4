#include "ui/cegui/WindowTree.h"

#include <CEGUI/CEGUI.h>

#include <cmath>
#include <sstream>

namespace rbr::ui::cegui {

namespace {

std::string quoted(const CEGUI::String& text) {
    std::string out = "\"";
    for (const char c : std::string(text.c_str())) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + '"';
}

void describe(const CEGUI::Window& window, std::ostringstream& out) {
    const CEGUI::Rectf& r = window.getUnclippedOuterRect().get();
    out << window.getNamePath().c_str() << ' ' << window.getType().c_str() << ' '
        << (window.isEffectiveVisible() ? "visible" : "hidden") << ' '
        << (window.isEffectiveDisabled() ? "disabled" : "enabled") << ' ' << quoted(window.getText()) << ' '
        << std::lround(r.left()) << ',' << std::lround(r.top()) << ',' << std::lround(r.getWidth()) << ','
        << std::lround(r.getHeight()) << '\n';
    for (size_t i = 0; i < window.getChildCount(); ++i) describe(*window.getChildAtIdx(i), out);
}

}  // namespace

std::string windowTreeText() {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (!system) return {};
    const CEGUI::Window* sheet = system->getDefaultGUIContext().getRootWindow();
    if (!sheet) return {};
    std::ostringstream out;
    describe(*sheet, out);
    return out.str();
}

}  // namespace rbr::ui::cegui
