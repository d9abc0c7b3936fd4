// The list window's reactions: the manager's events, its own controls, the host's game-mode and
// position reports, the list's fill and the highlight of the note ahead.
#include <CEGUI/CEGUI.h>

#include <cmath>
#include <cstdio>

#include "core/GameMode.h"
#include "core/ReplayTime.h"
#include "core/host/Host.h"
#include "core/host/HostOptions.h"
#include "editor/ListColours.h"
#include "editor/PaceNoteManager.h"
#include "platform/Clock.h"
#include "ui/cegui/pacenotes/PaceNoteListItem.h"
#include "ui/cegui/pacenotes/PaceNoteListWindow.h"

#include "editor/ListColours.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/RbrMultiColumnList.h"
#include "ui/cegui/widgets/RbrSpinner.h"
#include "ui/cegui/widgets/WindowBuilding.h"

namespace rbr::ui::cegui {

namespace {

using pacenotes::PaceNoteManager;
using pacenotes::PaceNoteRow;

// Shorthand for the pace-note manager singleton, which every handler here consults.
PaceNoteManager& manager() { return PaceNoteManager::getInstance(); }

bool hiddenRow(const pacenotes::PaceNoteRecord& record) {
    const uint16_t id = record.id();
    // The records for the pace-notes file and the ranges file are never listed.
    return id == pacenotes::ids::PacenotesFile || id == pacenotes::ids::RangesFile;
}

// kGreen marks the note ahead of the car, and kWhite is every other row's location text.
const CEGUI::Colour kGreen(pacenotes::colours::kAheadText);
const CEGUI::Colour kWhite(pacenotes::colours::kLocationText);

CEGUI::ListboxTextItem* cell(RbrMultiColumnList* list, unsigned row, unsigned column) {
    return static_cast<CEGUI::ListboxTextItem*>(list->getItemAtGridReference(CEGUI::MCLGridRef(row, column)));
}

bool setLocationColour(CEGUI::ListboxTextItem* item, const CEGUI::Colour& colour) {
    // Returns true only when the colour actually changed, so callers redraw the list only when
    // needed. A null cell is skipped.
    if (!item || item->getTextColours().d_top_left == colour) return false;
    item->setTextColours(colour);
    return true;
}

}  // namespace

// ---- the list ----

void PaceNoteListWindow::addRow(int key) {
    // Unknown keys and hidden records add nothing.
    pacenotes::PaceNoteRowPtr row = manager().findRow(key);
    if (!row || hiddenRow(row->record)) return;
    auto& cells = items_[key];
    // items_ holds the three cells of each row under the row's key.
    for (int column = 0; column < 3; ++column) cells[column] = std::make_unique<PaceNoteListItem>(column, row);
    // The key becomes the row's ID, which is how selectedKey and getRowWithID find the row later.
    const CEGUI::uint index = list_->addRow(cells[0].get(), 0, static_cast<CEGUI::uint>(key));
    list_->setItem(cells[1].get(), 1, index);
    list_->setItem(cells[2].get(), 2, index);
}

void PaceNoteListWindow::fillList() {
    BulkUpdate bulk(*list_);
    list_->resetList();
    items_.clear();
    // One sort at the end instead of one per insertion.
    list_->setSortDirection(CEGUI::ListHeaderSegment::None);
    for (const pacenotes::PaceNoteRowPtr& row : manager().rows()) addRow(row->key());
    list_->setSortDirection(CEGUI::ListHeaderSegment::Descending);
}

void PaceNoteListWindow::updateRowTexts(unsigned row) {
    if (row >= list_->getRowCount()) return;
    for (unsigned column = 0; column < 3; ++column) {
        auto* item = static_cast<PaceNoteListItem*>(cell(list_, row, column));
        if (!item) continue;
        // Only the first column refreshes the shared row data, before the cells redraw from it.
        if (column == 0) item->row()->update();
        item->refresh();
    }
}

int PaceNoteListWindow::selectedKey() const {
    CEGUI::ListboxItem* item = list_->getFirstSelectedItem();
    // 0 means no selection.
    return item ? static_cast<int>(item->getID()) : 0;
}

void PaceNoteListWindow::updateTitle() {
    // The title's leading mark follows titleState_: 0 (refilled or saved) gives '=', 1 (edited or
    // all removed) gives '*', and 2 (save failed) gives '!'.
    static const char marks[] = {'=', '*', '!'};
    const std::string title = std::string(1, marks[titleState_]) + manager().trackFilePath() + " (" +
                              std::to_string(list_->getRowCount()) + ")";
    frameWindow_->setText(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(title.c_str())));
}

void PaceNoteListWindow::updateButtons() {
    const int key = selectedKey();
    pacenotes::PaceNoteRowPtr row = key ? manager().findRow(key) : nullptr;
    addButton_->setEnabled(row != nullptr);
    // A marker row can be selected and added after, but never deleted.
    deleteButton_->setEnabled(row && !row->record.isMarker());
}

void PaceNoteListWindow::updateSpinnerRange() {
    const float length = stageLength();
    // For example a 5000 m stage gives 4999.9. A zero or negative length passes through unchanged.
    const float maximum = length > 0 ? length - 0.1f : length;
    setLocationRange(*positionSpinner_, maximum);
}

void PaceNoteListWindow::resetLocationColours() {
    // An UnknownObjectException from the cell lookups is swallowed and leaves the colours as they
    // were.
    try {
        bool changed = false;
        for (unsigned row = list_->getRowCount(); row-- > 0;) changed |= setLocationColour(cell(list_, row, 0), kWhite);
        if (changed) list_->handleUpdatedItemData();
    } catch (const CEGUI::UnknownObjectException&) {
    }
}

void PaceNoteListWindow::highlight() {
    const unsigned count = list_->getRowCount();
    if (count == 0) return;
    try {
        bool changed = false;
        unsigned target = 0;
        bool found = false;
        // Walks from the bottom row up. The first row whose location is at or past the car turns
        // green, and every other row turns white.
        for (unsigned row = count; row-- > 0;) {
            auto* item = static_cast<PaceNoteListItem*>(cell(list_, row, 0));
            if (!item) continue;
            if (!found && item->row()->record.location >= carPosition_) {
                found = true;
                target = row;
                changed |= setLocationColour(item, kGreen);
            } else {
                changed |= setLocationColour(item, kWhite);
            }
        }
        CEGUI::Scrollbar* bar = list_->getVertScrollbar();
        const float document = bar->getDocumentSize();
        const float rowSpan = document / float(count);
        // Centres the target row. For example, a document size of 1000, 20 rows, target 10 and a
        // page of 200 give 500 - 100 = 400.
        const float position = document * float(target) / float(count) - bar->getPageSize() / 2;
        // Scrolls only when the bar is at least one row span away (50 in that example), so small
        // moves do not make the list jitter.
        if (std::fabs(bar->getScrollPosition() - position) >= rowSpan) bar->setScrollPosition(position);
        if (changed) list_->handleUpdatedItemData();
    } catch (const CEGUI::UnknownObjectException&) {
    }
}

// ---- the manager's events ----

bool PaceNoteListWindow::onRowsChanged(const CEGUI::EventArgs&) {
    // A full refill, after which the title count, the colours, the highlight and the buttons are
    // all rebuilt from the new list.
    fillList();
    updateSpinnerRange();
    titleState_ = 0;
    updateTitle();
    resetLocationColours();
    highlight();
    updateButtons();
    return true;
}

bool PaceNoteListWindow::onRowChanged(const CEGUI::EventArgs& args) {
    const auto& change = static_cast<const pacenotes::PaceNoteManagerEventArgs&>(args);
    int r = -1;
    if (change.change == PaceNoteManager::RowAdded) {
        addRow(change.rowKey);
    } else if (change.change == PaceNoteManager::RowDeleted) {
        auto it = items_.find(change.rowKey);
        if (it != items_.end()) {
            // Keeps the deleted row's index so that the selection can move to the row that takes
            // its place.
            r = static_cast<int>(list_->getRowWithID(static_cast<CEGUI::uint>(change.rowKey)));
            list_->removeRow(static_cast<CEGUI::uint>(r));
            items_.erase(it);
            // Deleting the last row steps back one, e.g. with 5 rows, removing row 4 leaves r = 3.
            if (r == static_cast<int>(list_->getRowCount())) --r;
        }
    }
    if (change.change != PaceNoteManager::RowDeleted && items_.count(change.rowKey))
        r = static_cast<int>(list_->getRowWithID(static_cast<CEGUI::uint>(change.rowKey)));
    // The manager rebuilt the texts after its commit; an edit changes the link words and distances of
    // the notes before it as well, however far back the previous call lies.
    for (auto& [key, cells] : items_)
        for (auto& item : cells) item->refresh();
    list_->handleUpdatedItemData();
    titleState_ = 1;
    updateTitle();
    updateButtons();
    // Reselects the added or edited row, or the row next to the deleted one, when it is still in
    // range.
    if (r >= 0 && r < static_cast<int>(list_->getRowCount()))
        list_->setItemSelectState(CEGUI::MCLGridRef(static_cast<CEGUI::uint>(r), 0), true);
    return true;
}

bool PaceNoteListWindow::onManagerMode(const CEGUI::EventArgs&) {
    const int mode = manager().mode();
    // The client controls stay usable only in browse or edit mode.
    clientWindow_->setEnabled(mode == PaceNoteManager::ModeBrowse || mode == PaceNoteManager::ModeEdit);
    updateButtons();
    return true;
}

bool PaceNoteListWindow::onActiveChanged(const CEGUI::EventArgs&) {
    const bool active = manager().active();
    // The position panel and the frame follow the manager's active state, and the highlight is
    // redone when the manager becomes active.
    carPositionPanel_->setEnabled(active);
    for (auto& toggle : toggles_) toggle->updateView();
    if (active) highlight();
    frameWindow_->setVisible(active);
    return true;
}

bool PaceNoteListWindow::onPaceNotesFileChanged(const CEGUI::EventArgs& args) {
    const auto& change = static_cast<const pacenotes::PaceNoteManagerEventArgs&>(args);
    // The event's kind decides which of the two combo boxes shows the new file name.
    CEGUI::Combobox* box = change.kind == pacenotes::ids::PacenotesFile ? pacenotesFileBox_ : rangesFileBox_;
    const std::string name = manager().definitionFileName(change.kind);
    box->setText(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(name.c_str())));
    manager().selectRow(0);  // back to browsing: the manager's mode 1
    try {
        // Every row's text is rebuilt, since a new definition file changes how the notes read.
        for (unsigned row = 0; row < list_->getRowCount(); ++row) updateRowTexts(row);
        list_->handleUpdatedItemData();
    } catch (const CEGUI::UnknownObjectException&) {
    }
    return true;
}

// ---- own controls ----

bool PaceNoteListWindow::onSelectionChanged(const CEGUI::EventArgs&) {
    // A selection with key 0 (none) is not passed to the manager.
    if (const int key = selectedKey()) manager().selectRow(key);
    updateButtons();
    return true;
}

bool PaceNoteListWindow::onFileChosen(const CEGUI::EventArgs& args) {
    // The combo box that fired the event says which definition file is meant.
    auto* box = static_cast<CEGUI::Combobox*>(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    CEGUI::ListboxItem* item = box->getSelectedItem();
    if (!item) return true;
    manager().setDefinitionFile(box == pacenotesFileBox_ ? pacenotes::ids::PacenotesFile : pacenotes::ids::RangesFile,
                                item->getText().c_str());
    return true;
}

bool PaceNoteListWindow::onButton(const CEGUI::EventArgs& args) {
    CEGUI::Window* button = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    const int key = selectedKey();
    const int32_t mode = gameMode();
    if (button == addButton_) {
        // With nothing selected, the button is disabled instead of starting an add.
        if (key) manager().prepareAdd();
        else addButton_->disable();
    } else if (button == deleteButton_) {
        pacenotes::PaceNoteRowPtr row = key ? manager().findRow(key) : nullptr;
        if (!row) deleteButton_->disable();
        else if (!row->record.isMarker()) manager().deleteRow(key);
    } else if (button == jumpButton_) {
        if (mode != gamemode::Driving && mode != gamemode::Replay) return true;
        // The colours are cleared before the jump, so the highlight can follow the car to its new
        // place.
        resetLocationColours();
        manager().jumpTo(static_cast<float>(positionSpinner_->getCurrentValue()));
    } else if (button == toggleReplayButton_) {
        if (mode != gamemode::Replay) return true;
        // The replay toggle does nothing outside replay mode or when there is no replay player.
        if (abi::HostReplay* replay = replayPlayer()) toggleReplayPause(*replay);
    }
    return true;
}

bool PaceNoteListWindow::onFileMenu(const CEGUI::EventArgs& args) {
    CEGUI::Window* item = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    if (item == saveItem_) {
        // A successful save marks the title '=', and a failed one marks it '!'.
        titleState_ = manager().saveToTrackFile() ? 0 : 2;
        updateTitle();
    } else if (item == saveAsBtbItem_) {
        manager().openFileDialog(PaceNoteManager::FileBtb, false);
    } else if (item == exportToTsvItem_) {
        manager().openFileDialog(PaceNoteManager::FileTsv, false);
    } else if (item == readFromBtbItem_) {
        manager().openFileDialog(PaceNoteManager::FileBtb, true);
    } else if (item == removeAllItem_) {
        manager().removeAll();
        titleState_ = 1;
        updateTitle();
    }
    return true;
}

// Same rule as the car-position panel: a jump needs the spinner at least 1 m from the car and a
// positive motion value. While driving, it also needs the host's permission and car state 0 or 4.
bool PaceNoteListWindow::onPositionSpinnerChanged(const CEGUI::EventArgs&) {
    bool ok = false;
    if (std::optional<float> raw = carRawPosition()) {
        const float d = stageLocation(currentStage(), *raw);
        if (std::fabs(d - positionSpinner_->getCurrentValue()) >= 1.0) ok = carMotion() > 0;
    }
    if (gameMode() == gamemode::Driving) ok = ok && canRepositionCar() && (carState() == 0 || carState() == 4);
    if (jumpButton_->isDisabled() == ok) jumpButton_->setEnabled(ok);
    return true;
}

bool PaceNoteListWindow::onClose(const CEGUI::EventArgs&) {
    PaceNoteUiManager& ui = PaceNoteUiManager::getInstance();
    // The window's rectangle is stored before the editor mode bit is cleared.
    ui.saveWindowRect(frameWindow_);
    ui.disableModes(ModePaceNoteEditor);
    return true;
}

// ---- host reports ----

void PaceNoteListWindow::onCarPosition(float raw) {
    const float c = stageLocation(currentStage(), raw);
    // Reports closer than 0.1 m to the last stored position are ignored entirely.
    if (std::fabs(c - carPosition_) > 0.1f) {
        if (std::fabs(c - positionSpinner_->getCurrentValue()) > 0.1) positionSpinner_->setValue(c);
        carPosition_ = c;
        const uint32_t now = platform::tickCount();
        // The highlight is redone at most once per highlightInterval_ ticks, and only while the
        // manager is active.
        if (manager().active() && now - lastHighlightTick_ > highlightInterval_) {
            lastHighlightTick_ = now;
            highlight();
        }
    }
    if (noWrongWay_) clearWrongWay();
}

void PaceNoteListWindow::onGameMode(int32_t newMode) {
    // The replay toggle button is usable only in replay mode, and on each mode change the replay's
    // motion is restored when a player exists.
    toggleReplayButton_->setEnabled(newMode == gamemode::Replay);
    if (abi::HostReplay* replay = replayPlayer()) restoreReplayMotion(*replay);
}

}  // namespace rbr::ui::cegui
