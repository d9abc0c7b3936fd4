// The list window: its frame, the add and delete buttons, and the pace-note manager's events handed to
// the window's parts.
#include "ui/cegui/pacenotes/PaceNoteListWindow.h"

#include <CEGUI/CEGUI.h>

#include "core/host/Host.h"
#include "editor/PaceNoteManager.h"
#include "repair/DamagedObjectManager.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/RbrMultiColumnList.h"
#include "ui/cegui/widgets/WindowBuilding.h"
#include "platform/ProcessExit.h"

namespace rbr::ui::cegui {

namespace {

using pacenotes::PaceNoteManager;

PaceNoteManager& manager() { return PaceNoteManager::getInstance(); }

}  // namespace

PaceNoteListWindow& PaceNoteListWindow::getInstance() {
    static PaceNoteListWindow window;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return window;
}

PaceNoteListWindow::PaceNoteListWindow()
    : title_(rows_),
      carPosition_([this] { highlight_.resetColours(); }),
      highlight_(rows_),
      menus_(rows_, title_, highlight_) {
    buildTree();
    menus_.build(menuBar_);
    rows_.build(clientWindow_);
    fileBoxes_.fill();
    subscribe();
    highlight_.onCarMoved([this](float location) { carPosition_.showLocation(location); });
    // The replay pause's game-mode listener goes in before the highlight's position listener.
    carPosition_.listen();
    highlight_.listen();
}

PaceNoteListWindow::~PaceNoteListWindow() = default;

void PaceNoteListWindow::buildTree() {
    PaceNoteUiManager& ui = PaceNoteUiManager::getInstance();
    frameWindow_ = createChild<CEGUI::FrameWindow>("TaharezLook/FrameWindow", "PaceNoteList", ui.rootWindow());
    placeAt(frameWindow_, 0, 0, 300, 450);
    frameWindow_->setMaxSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    frameWindow_->setText(utf8(mainText("Pacenotes")));
    // The title shows a Windows path: its backslashes are not the text markup's escapes.
    frameWindow_->setTextParsingEnabled(false);
    frameWindow_->getTitlebar()->setTextParsingEnabled(false);
    frameWindow_->hide();
    ui.restoreWindowRect(frameWindow_);
    frameWindow_->subscribeEvent(CEGUI::FrameWindow::EventCloseClicked,
                                 CEGUI::Event::Subscriber(&PaceNoteListWindow::onClose, this));
    title_.attach(frameWindow_);

    clientWindow_ = createChild("DefaultWindow", "clientWindow", frameWindow_);
    clientWindow_->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    menuBar_ = createChild("TaharezLook/Menubar", "menuBar", clientWindow_);
    menuBar_->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(0, 25)));
    carPosition_.build(clientWindow_);

    // Named after the panel although they sit in the client window: the scripts and tests reach them
    // as "pnlCarPosition/btnDelete" and "pnlCarPosition/btnAdd".
    deleteButton_ = createChild("TaharezLook/Button", "pnlCarPosition/btnDelete", clientWindow_);
    placeAt(deleteButton_, 5, 52, 125, 25);
    deleteButton_->setText(utf8(mainText("Delete")));
    deleteButton_->disable();
    addButton_ = createChild("TaharezLook/Button", "pnlCarPosition/btnAdd", clientWindow_);
    placeAt(addButton_, 135, 52, 125, 25);
    addButton_->setText(utf8(mainText("Add")));
    addButton_->disable();

    fileBoxes_.build(clientWindow_, 79);
}

void PaceNoteListWindow::subscribe() {
    using M = PaceNoteManager;
    using W = PaceNoteListWindow;
    manager().subscribeEvent(M::EventRowsChanged, CEGUI::Event::Subscriber(&W::onRowsChanged, this));
    manager().subscribeEvent(M::EventRowChanged, CEGUI::Event::Subscriber(&W::onRowChanged, this));
    manager().subscribeEvent(M::EventModeChanged, CEGUI::Event::Subscriber(&W::onManagerMode, this));
    manager().subscribeEvent(M::EventActiveChanged, CEGUI::Event::Subscriber(&W::onActiveChanged, this));
    manager().subscribeEvent(M::EventPaceNotesFileChanged, CEGUI::Event::Subscriber(&W::onPaceNotesFileChanged, this));
    list()->subscribeEvent(CEGUI::MultiColumnList::EventSelectionChanged,
                           CEGUI::Event::Subscriber(&W::onSelectionChanged, this));
    addButton_->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&W::onAdd, this));
    deleteButton_->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&W::onDelete, this));
    carPosition_.subscribe();
    fileBoxes_.subscribe();
    // The damage window is also closed with its own X: the Extras mark follows the damage model.
    using D = repair::DamagedObjectManager;
    D::getInstance().subscribeEvent(D::EventActiveChanged, CEGUI::Event::Subscriber(&W::onDamageActive, this));
}

void PaceNoteListWindow::updateButtons() {
    const int key = rows_.selectedKey();
    pacenotes::PaceNoteRowPtr row = key ? manager().findRow(key) : nullptr;
    addButton_->setEnabled(row != nullptr);
    deleteButton_->setEnabled(row && !row->record.isMarker());
}

// ---- the manager's events ----

bool PaceNoteListWindow::onRowsChanged(const CEGUI::EventArgs&) {
    rows_.fill();
    carPosition_.updateRange();
    title_.show(PaceNoteListTitle::Saved);
    highlight_.resetColours();
    highlight_.highlight();
    updateButtons();
    return true;
}

// The edited note stays selected wherever the re-sort puts it (after a delete: the row that took its
// place), so that the properties window and the next edit follow it.
bool PaceNoteListWindow::onRowChanged(const CEGUI::EventArgs& args) {
    const auto& change = static_cast<const pacenotes::PaceNoteManagerEventArgs&>(args);
    int key = change.rowKey;
    if (change.change == PaceNoteManager::RowAdded) rows_.addRow(key);
    if (change.change == PaceNoteManager::RowDeleted) key = rows_.keyAt(rows_.removeRow(key));
    // The manager rebuilt the texts after its commit; an edit changes the link words and distances of
    // the notes before it as well, however far back the previous call lies.
    rows_.refreshAll();
    highlight_.recolour();  // the cells took their rows' colours; the list scrolls where the author works
    title_.show(PaceNoteListTitle::Modified);
    updateButtons();
    rows_.selectRow(rows_.rowOf(key));
    return true;
}

bool PaceNoteListWindow::onManagerMode(const CEGUI::EventArgs&) {
    const int mode = manager().mode();
    clientWindow_->setEnabled(mode == PaceNoteManager::ModeBrowse || mode == PaceNoteManager::ModeEdit);
    // Only an edited note is shown selected: after Add or Cancel a click on the row shown before is a
    // new selection, which edits its note again.
    if (mode != PaceNoteManager::ModeEdit) rows_.clearSelection();
    updateButtons();
    return true;
}

bool PaceNoteListWindow::onActiveChanged(const CEGUI::EventArgs&) {
    const bool active = manager().active();
    carPosition_.setEnabled(active);
    menus_.updateViews();
    if (active) highlight_.highlight();
    frameWindow_->setVisible(active);
    return true;
}

bool PaceNoteListWindow::onPaceNotesFileChanged(const CEGUI::EventArgs& args) {
    fileBoxes_.showCurrent(static_cast<const pacenotes::PaceNoteManagerEventArgs&>(args).kind);
    // Back to browsing, the list's selection with the manager's: a row clicked next selects its note.
    rows_.clearSelection();
    manager().selectRow(0);
    rows_.updateTexts();
    highlight_.recolour();
    updateButtons();
    return true;
}

bool PaceNoteListWindow::onDamageActive(const CEGUI::EventArgs&) {
    menus_.updateViews();
    return true;
}

// ---- own controls ----

bool PaceNoteListWindow::onSelectionChanged(const CEGUI::EventArgs&) {
    if (const int key = rows_.selectedKey()) manager().selectRow(key);
    updateButtons();
    return true;
}

bool PaceNoteListWindow::onAdd(const CEGUI::EventArgs&) {
    if (rows_.selectedKey()) manager().prepareAdd();
    else addButton_->disable();
    return true;
}

// A marker is never deleted.
bool PaceNoteListWindow::onDelete(const CEGUI::EventArgs&) {
    const int key = rows_.selectedKey();
    pacenotes::PaceNoteRowPtr row = key ? manager().findRow(key) : nullptr;
    if (!row) deleteButton_->disable();
    else if (!row->record.isMarker()) manager().deleteRow(key);
    return true;
}

bool PaceNoteListWindow::onClose(const CEGUI::EventArgs&) {
    PaceNoteUiManager& ui = PaceNoteUiManager::getInstance();
    ui.saveWindowRect(frameWindow_);
    ui.disableModes(ModePaceNoteEditor);
    return true;
}

}  // namespace rbr::ui::cegui
