#pragma once
// A check-style menu item: each click switches a value, the item's text shows it as "+ label" or
// "- label". The getter and setter act on whatever target they captured.
#include <functional>
#include <string>

namespace CEGUI {
class Window;
}

namespace rbr::ui::cegui {

class MenuToggle {
public:
    MenuToggle(CEGUI::Window* item, std::string label, std::function<bool()> get, std::function<void(bool)> set);
    MenuToggle(const MenuToggle&) = delete;
    MenuToggle& operator=(const MenuToggle&) = delete;

    void updateView();
    void click();
    CEGUI::Window* item() const { return item_; }

private:
    bool sync_ = false;
    std::string label_;
    CEGUI::Window* item_;
    std::function<bool()> get_;
    std::function<void(bool)> set_;
};

}  // namespace rbr::ui::cegui
