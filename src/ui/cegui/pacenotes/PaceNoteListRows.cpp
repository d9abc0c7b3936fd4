/*
 * Owns the pace-note multi-column list and its cells. items_ maps each note key to its three
 * cells, and the list itself only references them. Rows are added by key from the pace-note
 * manager, skipping definition-file records. The key doubles as row ID and cell ID, which is how
 * rows are found, removed and read from a selection. The list stays sorted by location,
 * descending; PaceNoteListHighlight depends on that order.
 */
#include "ui/cegui/pacenotes/PaceNoteListRows.h"

#include <CEGUI/CEGUI.h>

#include "core/LanguageStrings.h"
#include "editor/PaceNoteManager.h"
#include "ui/cegui/pacenotes/PaceNoteListItem.h"
#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/RbrMultiColumnList.h"
#include "ui/cegui/widgets/WindowBuilding.h"

namespace rbr::ui::cegui {

namespace {

using pacenotes::PaceNoteManager;

PaceNoteManager& manager() { return PaceNoteManager::getInstance(); }

// Records whose id is one of the two definition-file kinds are kept out of the list.
bool hiddenRow(const pacenotes::PaceNoteRecord& record) {
    const uint16_t id = record.id();
    return id == pacenotes::ids::PacenotesFile || id == pacenotes::ids::RangesFile;
}

}  // namespace

PaceNoteListRows::PaceNoteListRows() = default;
PaceNoteListRows::~PaceNoteListRows() = default;

void PaceNoteListRows::build(CEGUI::Window* parent) {
    list_ = createChild<RbrMultiColumnList>("TaharezLook/MultiColumnList", "mclPaceNotes", parent);
    // The list runs from 133 down to the bottom of the parent, at full width.
    list_->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 133), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    list_->addColumn(utf8(mainText("Loc")), 0, CEGUI::UDim(0, 70));
    list_->addColumn(utf8(mainText("Pacenote")), 1, CEGUI::UDim(1, -70));
    list_->addColumn(utf8(rbr::translate("STANDARD_CALL", rbr::packageStringsFile())), 2, CEGUI::UDim(0, 150));
    // Location column, descending, with user sorting and column dragging turned off so the order
    // cannot change.
    list_->setSortColumn(0);
    list_->setSortDirection(CEGUI::ListHeaderSegment::Descending);
    list_->setUserSortControlEnabled(false);
    list_->setUserColumnDraggingEnabled(false);
    list_->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
    setShowStandardCall(false);
}

unsigned PaceNoteListRows::count() const { return list_->getRowCount(); }

PaceNoteListItem* PaceNoteListRows::cell(unsigned row, unsigned column) const {
    // The cast holds because addRow() puts only PaceNoteListItem cells into the list.
    return static_cast<PaceNoteListItem*>(list_->getItemAtGridReference(CEGUI::MCLGridRef(row, column)));
}

void PaceNoteListRows::fill() {
    BulkUpdate bulk(*list_);
    list_->resetList();
    // Cleared after resetList() so the list never points at cells that items_ has already
    // destroyed.
    items_.clear();
    // One sort at the end instead of one per insertion.
    list_->setSortDirection(CEGUI::ListHeaderSegment::None);
    for (const pacenotes::PaceNoteRowPtr& row : manager().rows()) addRow(row->key());
    list_->setSortDirection(CEGUI::ListHeaderSegment::Descending);
}

void PaceNoteListRows::addRow(int key) {
    pacenotes::PaceNoteRowPtr row = manager().findRow(key);
    // Unknown keys and definition-file records add nothing.
    if (!row || hiddenRow(row->record)) return;
    auto& cells = items_[key];
    for (int column = 0; column < 3; ++column) cells[column] = std::make_unique<PaceNoteListItem>(column, row);
    // The row ID is the key, which rowOf(), removeRow() and keyAt() use.
    const CEGUI::uint index = list_->addRow(cells[0].get(), 0, static_cast<CEGUI::uint>(key));
    list_->setItem(cells[1].get(), 1, index);
    list_->setItem(cells[2].get(), 2, index);
}

int PaceNoteListRows::removeRow(int key) {
    auto it = items_.find(key);
    if (it == items_.end()) return -1;
    int row = static_cast<int>(list_->getRowWithID(static_cast<CEGUI::uint>(key)));
    list_->removeRow(static_cast<CEGUI::uint>(row));
    // Erased only after the list dropped the row, since the list does not free these cells itself.
    items_.erase(it);
    // Returns the index now at the removed position, or the one before if the last row went:
    // removing row 4 of 5 returns 3; emptying the list returns -1.
    if (row == static_cast<int>(list_->getRowCount())) --row;
    return row;
}

// -1 for keys with no shown row.
int PaceNoteListRows::rowOf(int key) const {
    if (!items_.count(key)) return -1;
    return static_cast<int>(list_->getRowWithID(static_cast<CEGUI::uint>(key)));
}

int PaceNoteListRows::keyAt(int row) const {
    // 0 for an out-of-range row, the same value selectedKey() uses for no selection.
    if (row < 0 || row >= static_cast<int>(list_->getRowCount())) return 0;
    return static_cast<int>(list_->getRowID(static_cast<CEGUI::uint>(row)));
}

void PaceNoteListRows::selectRow(int row) {
    // Out-of-range rows are ignored; in RowSingle mode, selecting the location cell selects the
    // whole row.
    if (row >= 0 && row < static_cast<int>(list_->getRowCount()))
        list_->setItemSelectState(CEGUI::MCLGridRef(static_cast<CEGUI::uint>(row), 0), true);
}

void PaceNoteListRows::clearSelection() { list_->clearAllSelections(); }

int PaceNoteListRows::selectedKey() const {
    CEGUI::ListboxItem* item = list_->getFirstSelectedItem();
    // The cell ID is the row key, set by the cell constructor.
    return item ? static_cast<int>(item->getID()) : 0;
}

void PaceNoteListRows::refreshAll() {
    // Redraws from the rows' current texts without recomputing them, unlike updateTexts().
    for (auto& [key, cells] : items_)
        for (auto& item : cells) item->refresh();
    list_->handleUpdatedItemData();
}

void PaceNoteListRows::updateTexts() {
    try {
        for (unsigned row = 0; row < list_->getRowCount(); ++row) updateRowTexts(row);
        list_->handleUpdatedItemData();
    } catch (const CEGUI::UnknownObjectException&) {
    }
}

void PaceNoteListRows::updateRowTexts(unsigned row) {
    if (row >= list_->getRowCount()) return;
    for (unsigned column = 0; column < 3; ++column) {
        PaceNoteListItem* item = cell(row, column);
        if (!item) continue;
        // The three cells share one row, so it is updated once, through column 0, before each cell
        // refreshes.
        if (column == 0) item->row()->update();
        item->refresh();
    }
}

void PaceNoteListRows::setShowStandardCall(bool value) {
    // No change, no relayout.
    if (value == showStandardCall_) return;
    showStandardCall_ = value;
    CEGUI::ListHeaderSegment& segment = list_->getHeaderSegmentForColumn(2);
    // The columns fill the list beside its vertical scroll bar: no horizontal one with nothing to scroll.
    // A hidden column still takes the header's smallest segment width (20); the scroll bar and the
    // list's frame take 24.
    constexpr float kLocation = 70, kScrollBar = 24, kHiddenColumn = 20;
    if (value) {
        segment.show();
        // Worked example for list width W: columns 1 and 2 get 0.6W - 56.4 and 0.4W - 37.6; with
        // the 70 for location that sums to W - 24, the scroll bar's share.
        list_->setColumnHeaderWidth(1, CEGUI::UDim(0.6f, -0.6f * (kLocation + kScrollBar)));
        list_->setColumnHeaderWidth(2, CEGUI::UDim(0.4f, -0.4f * (kLocation + kScrollBar)));
    } else {
        // W - 114 plus 70 for location and 20 for the hidden column again totals W - 24.
        list_->setColumnHeaderWidth(1, CEGUI::UDim(1, -(kLocation + kScrollBar + kHiddenColumn)));
        list_->setColumnHeaderWidth(2, CEGUI::UDim(0, 0));
        segment.hide();
    }
}

}  // namespace rbr::ui::cegui
