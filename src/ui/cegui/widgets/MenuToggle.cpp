/*
 * Binds a menu item to a boolean. A click sets the opposite of the getter's value, and the item's
 * text shows "+" or "-" before the label. While a set or a text change runs, sync_ makes click and
 * updateView return at once, so events raised by either do not reenter.
 */
#include "ui/cegui/widgets/MenuToggle.h"

#include <CEGUI/CEGUI.h>

#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {

MenuToggle::MenuToggle(CEGUI::Window* item, std::string label, std::function<bool()> get,
                       std::function<void(bool)> set)
    : label_(std::move(label)), item_(item), get_(std::move(get)), set_(std::move(set)) {
    item_->subscribeEvent(CEGUI::MenuItem::EventClicked, [this](const CEGUI::EventArgs&) {
        click();
        return true;
    });
}

void MenuToggle::click() {
    if (sync_) return;
    sync_ = true;
    set_(!get_());
    sync_ = false;
    // The text is redrawn only after sync_ is cleared; otherwise updateView would return without
    // drawing.
    updateView();
}

void MenuToggle::updateView() {
    if (sync_) return;
    sync_ = true;
    const std::string text = std::string(get_() ? "+" : "-") + " " + label_;
    item_->setText(utf8(text));
    sync_ = false;
}

}  // namespace rbr::ui::cegui
