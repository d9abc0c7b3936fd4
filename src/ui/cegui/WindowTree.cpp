/*
 * Dumps the GUI as text. It walks depth-first in child order from the default context's root
 * window and writes one line per window: name path, type, effective visibility and enabled state,
 * quoted text, and the outer rectangle rounded to pixels. Each multi-column list's rows follow as
 * "ListRow" lines. The result is empty when there is no GUI system or no root window.
 */
#include "ui/cegui/WindowTree.h"

#include <CEGUI/CEGUI.h>

#include <cmath>
#include <sstream>

namespace rbr::ui::cegui {

namespace {

std::string quoted(const CEGUI::String& text) {
    std::string out = "\"";
    // Bytes are copied as they are; only the quote, the backslash and the newline are escaped.
    for (const char c : std::string(text.c_str())) {
        if (c == '"' || c == '\\') out += '\\';
        // For example, the text a"b followed by a newline comes out as "a\"b\n" with a literal
        // backslash-n.
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + '"';
}

// The rows of a list in their shown order, one line each: "PATH#ROW ListRow" and the cells' texts.
void describeRows(const CEGUI::MultiColumnList& list, std::ostringstream& out) {
    for (unsigned row = 0; row < list.getRowCount(); ++row) {
        out << list.getNamePath().c_str() << '#' << row << " ListRow";
        for (unsigned column = 0; column < list.getColumnCount(); ++column) {
            const CEGUI::ListboxItem* item = list.getItemAtGridReference(CEGUI::MCLGridRef(row, column));
            // An empty cell prints "".
            out << ' ' << quoted(item ? item->getText() : CEGUI::String());
        }
        out << '\n';
    }
}

void describe(const CEGUI::Window& window, std::ostringstream& out) {
    // The unclipped rectangle gives a window's full size even where its parent clips it.
    const CEGUI::Rectf& r = window.getUnclippedOuterRect().get();
    out << window.getNamePath().c_str() << ' ' << window.getType().c_str() << ' '
        << (window.isEffectiveVisible() ? "visible" : "hidden") << ' '
        << (window.isEffectiveDisabled() ? "disabled" : "enabled") << ' ' << quoted(window.getText()) << ' '
        << std::lround(r.left()) << ',' << std::lround(r.top()) << ',' << std::lround(r.getWidth()) << ','
        << std::lround(r.getHeight()) << '\n';
    // A list's rows are printed after the list's own line and before its children.
    if (const auto* list = dynamic_cast<const CEGUI::MultiColumnList*>(&window)) describeRows(*list, out);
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
