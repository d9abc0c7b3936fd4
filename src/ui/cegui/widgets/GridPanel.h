#pragma once
// Controls laid out in a grid on one page: equal column widths across the page, each row as high as
// its tallest control's minimum height.
#include <map>
#include <string>
#include <utility>

namespace CEGUI {
class Window;
}

namespace rbr::ui::cegui {

class GridPanel {
public:
    // A "DefaultWindow" page named name; the panel destroys it, not its parent.
    explicit GridPanel(const std::string& name);
    ~GridPanel();
    GridPanel(const GridPanel&) = delete;
    GridPanel& operator=(const GridPanel&) = delete;

    CEGUI::Window* page() const { return page_; }
    const std::string& name() const { return name_; }
    CEGUI::Window* cellAt(int column, int row) const;
    // Puts window into the cell, destroying what was there.
    void place(int column, int row, CEGUI::Window* window);
    void layout();

private:
    CEGUI::Window* page_;
    std::map<std::pair<int, int>, CEGUI::Window*> cells_;
    std::string name_;
};

}  // namespace rbr::ui::cegui
