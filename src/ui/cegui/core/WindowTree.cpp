/*
 * Walks the GUI's window tree from the default context's root window and writes one text line per
 * window, plus lines for multi-column list rows and list box items. describe writes a window's own
 * line, then its rows or items, then recurses into its children in index order, so every line
 * comes before its descendants' lines. The list helpers find each entry's rectangle by stacking
 * entry heights from the scrolled top of the list's render area.
 */
#include "ui/cegui/core/WindowTree.h"

#include <CEGUI/CEGUI.h>

#include <cmath>
#include <sstream>

namespace rbr::ui::cegui {

namespace {

std::string quoted(const CEGUI::String& text) {
    std::string out = "\"";
    // A backslash goes before each quote or backslash, and a newline becomes the two characters
    // \n, so a"b comes out as "a\"b".
    for (const char c : std::string(text.c_str())) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + '"';
}

// The rows of a list in their shown order, one line each: "PATH#ROW ListRow visible|hidden X,Y,W,H" and
// the cells' texts, with the pixel rectangle the row is drawn in, so that a script can click one.
void describeRows(const CEGUI::MultiColumnList& list, std::ostringstream& out) {
    const CEGUI::Rectf& outer = list.getUnclippedOuterRect().get();
    const CEGUI::Rectf area = list.getListRenderArea();
    // The render area's offsets are added to the list's outer rectangle, and scrolling moves the
    // first row up: outer top 100, area top 20 and scroll 30 give 90.
    float top = outer.top() + area.top() - list.getVertScrollbar()->getScrollPosition();
    for (unsigned row = 0; row < list.getRowCount(); ++row) {
        const float height = list.getHighestRowItemHeight(row);
        // Visible only when the whole row lies inside the render area: with the numbers above, a
        // 20-pixel row 0 spanning 90 to 110 is hidden because the area starts at 120.
        const bool shown = list.isEffectiveVisible() && top >= outer.top() + area.top() &&
                           top + height <= outer.top() + area.bottom();
        out << list.getNamePath().c_str() << '#' << row << " ListRow " << (shown ? "visible" : "hidden") << ' '
            << std::lround(outer.left() + area.left()) << ',' << std::lround(top) << ','
            << std::lround(area.getWidth()) << ',' << std::lround(height);
        for (unsigned column = 0; column < list.getColumnCount(); ++column) {
            const CEGUI::ListboxItem* item = list.getItemAtGridReference(CEGUI::MCLGridRef(row, column));
            // An empty cell is printed as "" so each row keeps one quoted field per column.
            out << ' ' << quoted(item ? item->getText() : CEGUI::String());
        }
        out << '\n';
        top += height;
    }
}

// The items of a list box (a combobox's drop-down list too) as windows of their own, "PATH#ITEM ListItem",
// with the pixel rectangle each is drawn in, so that a script can click one.
void describeItems(const CEGUI::Listbox& list, std::ostringstream& out) {
    const CEGUI::Rectf& outer = list.getUnclippedOuterRect().get();
    const CEGUI::Rectf area = list.getListRenderArea();
    float top = outer.top() + area.top() - list.getVertScrollbar()->getScrollPosition();
    for (size_t i = 0; i < list.getItemCount(); ++i) {
        const CEGUI::ListboxItem* item = list.getListboxItemFromIndex(i);
        const float height = item->getPixelSize().d_height;
        const bool shown = list.isEffectiveVisible() && top >= outer.top() + area.top() &&
                           top + height <= outer.top() + area.bottom();
        // Unlike a row line, an item line puts its state and text before its rectangle.
        out << list.getNamePath().c_str() << '#' << i << " ListItem " << (shown ? "visible" : "hidden") << ' '
            << (item->isDisabled() ? "disabled" : "enabled") << ' ' << quoted(item->getText()) << ' '
            << std::lround(outer.left() + area.left()) << ',' << std::lround(top) << ',' << std::lround(area.getWidth())
            << ',' << std::lround(height) << '\n';
        top += height;
    }
}

void describe(const CEGUI::Window& window, std::ostringstream& out) {
    const CEGUI::Rectf& r = window.getUnclippedOuterRect().get();
    out << window.getNamePath().c_str() << ' ' << window.getType().c_str() << ' '
        << (window.isEffectiveVisible() ? "visible" : "hidden") << ' '
        << (window.isEffectiveDisabled() ? "disabled" : "enabled") << ' ' << quoted(window.getText()) << ' '
        << std::lround(r.left()) << ',' << std::lround(r.top()) << ',' << std::lround(r.getWidth()) << ','
        << std::lround(r.getHeight());
    if (const auto* box = dynamic_cast<const CEGUI::ToggleButton*>(&window))
        out << (box->isSelected() ? " checked" : " unchecked");
    out << '\n';
    if (const auto* list = dynamic_cast<const CEGUI::MultiColumnList*>(&window)) describeRows(*list, out);
    if (const auto* list = dynamic_cast<const CEGUI::Listbox*>(&window)) describeItems(*list, out);
    // A list's row or item lines come before the lines of its child windows.
    for (size_t i = 0; i < window.getChildCount(); ++i) describe(*window.getChildAtIdx(i), out);
}

}  // namespace

std::string windowTreeText() {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    // Without a running system or a root window the text is empty.
    if (!system) return {};
    const CEGUI::Window* sheet = system->getDefaultGUIContext().getRootWindow();
    if (!sheet) return {};
    std::ostringstream out;
    describe(*sheet, out);
    return out.str();
}

}  // namespace rbr::ui::cegui
