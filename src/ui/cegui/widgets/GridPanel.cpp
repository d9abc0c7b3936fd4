/*
 * Keeps a page window and a map from (column, row) to the child windows in that cell. Each place
 * adds a child and lays the grid out again, as does any resize of the page or its parent. The
 * layout splits the page's width less 10 pixels evenly over the columns up to the highest one
 * used. Rows are stacked, each as tall as its tallest cell's minimum height. The panel destroys
 * its cells and its page itself.
 */
#include "ui/cegui/widgets/GridPanel.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>

#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {

GridPanel::GridPanel(const std::string& name)
    : page_(CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", utf8(name))), name_(name) {
    // The tab control will not destroy the page, so the destructor below stays its only owner.
    page_->setDestroyedByParent(false);
    // The page's own size also changes when the tab control places it.
    for (const CEGUI::String& event : {CEGUI::Window::EventParentSized, CEGUI::Window::EventSized})
        page_->subscribeEvent(event, [this](const CEGUI::EventArgs&) {
            layout();
            return true;
        });
}

GridPanel::~GridPanel() {
    auto& windows = CEGUI::WindowManager::getSingleton();
    for (auto& [cell, window] : cells_) {
        // Each cell is detached before it is destroyed.
        page_->removeChild(window);
        windows.destroyWindow(window);
    }
    // The page is taken off the tab control, if it is still on one, before it is destroyed.
    if (CEGUI::Window* parent = page_->getParent()) parent->removeChild(page_);
    windows.destroyWindow(page_);
}

CEGUI::Window* GridPanel::cellAt(int column, int row) const {
    auto it = cells_.find({column, row});
    return it == cells_.end() ? nullptr : it->second;
}

void GridPanel::place(int column, int row, CEGUI::Window* window) {
    // A window already in the cell is destroyed, so a cell holds at most one window.
    if (CEGUI::Window* old = cellAt(column, row)) {
        page_->removeChild(old);
        CEGUI::WindowManager::getSingleton().destroyWindow(old);
    }
    page_->addChild(window);
    cells_[{column, row}] = window;
    layout();
}

void GridPanel::layout() {
    int columns = 0, rows = 0;
    for (const auto& [cell, window] : cells_) {
        // The counts are the highest index plus one, so unused columns or rows in between still
        // take space.
        columns = std::max(columns, cell.first + 1);
        rows = std::max(rows, cell.second + 1);
    }
    if (columns <= 0 || rows <= 0) return;
    const CEGUI::Sizef size = page_->getPixelSize();
    // For example, a page 410 pixels wide with 2 columns gives 200 per column. Each control then
    // starts 5 pixels into its column and is 195 wide. A column is never narrower than 10 pixels.
    const float w = std::max((size.d_width - 10) / float(columns), 10.0f);

    std::map<int, float> heights;
    for (const auto& [cell, window] : cells_) {
        const CEGUI::UDim minimum = window->getMinSize().d_height;
        // A minimum height in pixels is its scale times the page height, rounded, plus its offset.
        // A row with no cells gets height 0 through the map's default value.
        const float height = std::round(minimum.d_scale * size.d_height) + minimum.d_offset;
        heights[cell.second] = std::max(heights[cell.second], height);
    }
    std::map<int, float> tops;
    float top = 0;
    for (int row = 0; row < rows; ++row) {
        tops[row] = top;
        top += heights[row];
    }
    for (const auto& [cell, window] : cells_) {
        window->setPosition(CEGUI::UVector2(CEGUI::UDim(0, w * float(cell.first) + 5), CEGUI::UDim(0, tops[cell.second])));
        window->setWidth(CEGUI::UDim(0, w - 5));
    }
}

}  // namespace rbr::ui::cegui
