// Filling the pace-note list with a 2000-note stage: the library's multi-column list item by item (it
// re-measures every item on each insertion) against the plug-in's list, which defers that work to
// the end of a bulk update. Both lists side by side in one run, on the null renderer with the skin
// of the game folder. Prints ms per fill, the ratio and whether the goal (at most 30 ms) holds.
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editor/PaceNoteRow.h"
#include "ui/cegui/pacenotes/PaceNoteListItem.h"
#include "ui/cegui/widgets/RbrMultiColumnList.h"
#include "GameSkin.h"

namespace {

using rbr::ui::cegui::PaceNoteListItem;
using rbr::ui::cegui::RbrMultiColumnList;
constexpr int kNotes = 2000;

void startGui() {
    CEGUI::NullRenderer::bootstrapSystem().setDisplaySize(CEGUI::Sizef(1024, 768));
    useGameFolderResources();
    CEGUI::WindowFactoryManager::addFactory<CEGUI::TplWindowFactory<RbrMultiColumnList>>();
    CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLook.scheme");
    CEGUI::WindowFactoryManager::getSingleton().addFalagardWindowMapping(
        "TaharezLook/RbrMultiColumnList", "RbrMultiColumnList", "TaharezLook/MultiColumnList", "Core/MultiColumnList");
    CEGUI::FontManager::getSingleton().createFromFile("DejaVuSans-10.font");
    CEGUI::System::getSingleton().getDefaultGUIContext().setDefaultFont("DejaVuSans-10");
}

CEGUI::MultiColumnList* makeList(const char* type, CEGUI::Window* root) {
    auto* list = static_cast<CEGUI::MultiColumnList*>(CEGUI::WindowManager::getSingleton().createWindow(type));
    root->addChild(list);
    list->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, 300), CEGUI::UDim(0, 317)));
    list->addColumn("Loc", 0, CEGUI::UDim(0, 70));
    list->addColumn("Pacenote", 1, CEGUI::UDim(1, -70));
    list->addColumn("Standard call", 2, CEGUI::UDim(0, 0));
    list->setSortColumn(0);
    return list;
}

using Cells = std::vector<std::unique_ptr<PaceNoteListItem>>;

// The window's fill: no sorting while rows go in, one sort at the end.
double fill(CEGUI::MultiColumnList& list, const std::vector<rbr::pacenotes::PaceNoteRowPtr>& rows, Cells& cells,
            bool bulk) {
    const auto start = std::chrono::steady_clock::now();
    auto* ours = bulk ? static_cast<RbrMultiColumnList*>(&list) : nullptr;
    if (ours) ours->beginBulkUpdate();
    list.resetList();
    cells.clear();
    list.setSortDirection(CEGUI::ListHeaderSegment::None);
    for (const auto& row : rows) {
        for (int column = 0; column < 3; ++column) cells.push_back(std::make_unique<PaceNoteListItem>(column, row));
        const CEGUI::uint at = list.addRow(cells[cells.size() - 3].get(), 0, CEGUI::uint(row->key()));
        list.setItem(cells[cells.size() - 2].get(), 1, at);
        list.setItem(cells.back().get(), 2, at);
    }
    list.setSortDirection(CEGUI::ListHeaderSegment::Descending);
    if (ours) ours->endBulkUpdate();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    startGui();
    CEGUI::Window* root = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "root");
    CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(root);
    std::vector<rbr::pacenotes::PaceNoteRowPtr> rows;
    for (int i = 0; i < kNotes; ++i)
        rows.push_back(std::make_shared<rbr::pacenotes::PaceNoteRow>(
            rbr::pacenotes::PaceNoteRecord{uint16_t(i % 12), 0, 0, float(i) * 7.5f}));
    CEGUI::MultiColumnList* library = makeList("TaharezLook/MultiColumnList", root);
    CEGUI::MultiColumnList* ours = makeList("TaharezLook/RbrMultiColumnList", root);
    Cells libraryCells, ourCells;
    std::vector<double> bulkRuns;
    const double itemByItem = fill(*library, rows, libraryCells, false);  // seconds: once is enough
    for (int run = 0; run < 5; ++run) bulkRuns.push_back(fill(*ours, rows, ourCells, true));
    std::sort(bulkRuns.begin(), bulkRuns.end());
    const double bulk = bulkRuns[bulkRuns.size() / 2];
    std::printf("fill %d notes: library item by item %.1f ms, bulk update %.1f ms (median of 5), ratio %.1fx\n",
                kNotes, itemByItem, bulk, itemByItem / bulk);
    std::printf("goal bulk fill <= 30 ms: %s\n", bulk <= 30.0 ? "met" : "MISSED");
    std::printf("rows %u and %u, top row %s and %s\n", library->getRowCount(), ours->getRowCount(),
                library->getItemAtGridReference(CEGUI::MCLGridRef(0, 0))->getText().c_str(),
                ours->getItemAtGridReference(CEGUI::MCLGridRef(0, 0))->getText().c_str());
    library->resetList();
    ours->resetList();
    CEGUI::NullRenderer::destroySystem();
    return 0;
}
