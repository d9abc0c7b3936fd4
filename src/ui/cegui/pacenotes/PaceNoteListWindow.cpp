// The list window's construction: the window tree, the menus and the list's columns.
#include "ui/cegui/pacenotes/PaceNoteListWindow.h"

#include <CEGUI/CEGUI.h>

#include "codriver/PaceNoteHandler.h"
#include "core/LanguageStrings.h"
#include "core/Settings.h"
#include "core/host/Host.h"
#include "core/host/HostOptions.h"
#include "editor/PaceNoteManager.h"
#include "pacenotes/config/DefinitionFiles.h"
#include "platform/Clock.h"
#include "ui/cegui/pacenotes/PaceNoteListItem.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/RbrMultiColumnList.h"
#include "ui/cegui/widgets/RbrSpinner.h"
#include "ui/cegui/widgets/WindowBuilding.h"

namespace rbr::ui::cegui {

namespace {

CEGUI::String utf8(const std::string& text) { return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str())); }

}  // namespace

PaceNoteListWindow& PaceNoteListWindow::getInstance() {
    static PaceNoteListWindow window;
    return window;
}

PaceNoteListWindow::PaceNoteListWindow()
    : lastHighlightTick_(platform::tickCount()),
      modeListener_([this](void* argument) {
          if (argument) onGameMode(*static_cast<const int32_t*>(argument));
      }),
      positionListener_([this](void* argument) {
          if (argument) onCarPosition(*static_cast<const float*>(argument));
      }),
      noWrongWay_(NoWrongWaySetting().read()) {
    buildTree();
    buildMenus();
    buildList();
    setShowStandardCall(false);
    fillFileBox(pacenotesFileBox_, pacenotes::ids::PacenotesFile);
    fillFileBox(rangesFileBox_, pacenotes::ids::RangesFile);
    subscribe();
    if (abi::HostImage* image = hostImage()) {
        addListener(&image->lists.gameMode, modeListener_);
        addListener(&image->lists.position, positionListener_);
    }
}

PaceNoteListWindow::~PaceNoteListWindow() = default;

void PaceNoteListWindow::buildTree() {
    PaceNoteUiManager& ui = PaceNoteUiManager::getInstance();
    frameWindow_ = static_cast<CEGUI::FrameWindow*>(createChild("TaharezLook/FrameWindow", "PaceNoteList", ui.rootWindow()));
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

    clientWindow_ = createChild("DefaultWindow", "clientWindow", frameWindow_);
    clientWindow_->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    menuBar_ = createChild("TaharezLook/Menubar", "menuBar", clientWindow_);
    menuBar_->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(0, 25)));

    carPositionPanel_ = createChild("DefaultWindow", "pnlCarPosition", clientWindow_);
    carPositionPanel_->setArea(CEGUI::URect(CEGUI::UDim(0, 5), CEGUI::UDim(0, 25), CEGUI::UDim(1, 5), CEGUI::UDim(0, 50)));
    jumpButton_ = createChild("TaharezLook/Button", "btnJump", carPositionPanel_);
    placeAt(jumpButton_, 0, 0, 125, 25);
    jumpButton_->setText(utf8(mainText("CarPosition") + ":"));
    jumpButton_->disable();
    positionSpinner_ = static_cast<RbrSpinner*>(createChild("TaharezLook/Spinner", "spnCarPosition", carPositionPanel_));
    placeAt(positionSpinner_, 130, 0, 100, 25);
    positionSpinner_->setMinimumValue(0);
    positionSpinner_->setSteps(1, 1, 10, 100);
    toggleReplayButton_ = createChild("TaharezLook/Button", "btnToggleReplay", carPositionPanel_);
    placeAt(toggleReplayButton_, 240, 0, 25, 25);
    toggleReplayButton_->setText("||");
    toggleReplayButton_->disable();

    // Named after the panel although they sit in the client window, as the stored layouts know them.
    deleteButton_ = createChild("TaharezLook/Button", "pnlCarPosition/btnDelete", clientWindow_);
    placeAt(deleteButton_, 5, 52, 125, 25);
    deleteButton_->setText(utf8(mainText("Delete")));
    deleteButton_->disable();
    addButton_ = createChild("TaharezLook/Button", "pnlCarPosition/btnAdd", clientWindow_);
    placeAt(addButton_, 135, 52, 125, 25);
    addButton_->setText(utf8(mainText("Add")));
    addButton_->disable();

    int y = 79;
    for (CEGUI::Combobox** box : {&pacenotesFileBox_, &rangesFileBox_}) {
        *box = static_cast<CEGUI::Combobox*>(createChild("TaharezLook/Combobox", "", clientWindow_));
        (*box)->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 2), CEGUI::UDim(0, float(y))));
        (*box)->setSize(CEGUI::USize(CEGUI::UDim(1, -4), CEGUI::UDim(0, 200)));
        (*box)->setReadOnly(true);
        (*box)->setSortingEnabled(true);
        y += 27;
    }
}

CEGUI::Window* PaceNoteListWindow::addMenu(const char* key, const char* name) {
    CEGUI::Window* item = createChild("TaharezLook/MenuItem", name, menuBar_);
    item->setText(utf8(mainText(key)));
    return createChild("TaharezLook/PopupMenu", "", item);
}

void PaceNoteListWindow::addToggle(CEGUI::Window* popup, const char* key, std::function<bool()> get,
                                   std::function<void(bool)> set) {
    CEGUI::Window* item = createChild("TaharezLook/MenuItem", "", popup);
    toggles_.push_back(std::make_unique<MenuToggle>(item, mainText(key), std::move(get), std::move(set)));
}

void PaceNoteListWindow::buildMenus() {
    CEGUI::Window* file = addMenu("File", "mnuFile");
    fileMenu_ = file->getParent();
    for (auto [item, key] : {std::pair{&saveItem_, "Save"}, {&saveAsBtbItem_, "SaveAsBtb"},
                             {&exportToTsvItem_, "ExportToTsv"}, {&readFromBtbItem_, "ReadFromBtb"},
                             {&removeAllItem_, "RemoveAll"}}) {
        *item = createChild("TaharezLook/MenuItem", "", file);
        (*item)->setText(utf8(mainText(key)));
        (*item)->subscribeEvent(CEGUI::MenuItem::EventClicked, CEGUI::Event::Subscriber(&PaceNoteListWindow::onFileMenu, this));
    }

    CEGUI::Window* settings = addMenu("Settings", "");
    for (int i = 0; i < kDisplayOptionCount - 1; ++i) {
        const auto option = static_cast<DisplayOption>(i);
        addToggle(settings, displayOptionName(option), [option] { return displayOption(option) != 0; },
                  [option](bool on) { setDisplayOption(option, on ? 1 : 0); });
    }

    CEGUI::Window* extras = addMenu("Extras", "");
    extrasMenu_ = extras->getParent();
    // The damage window comes with its own issue: until then the mode bit alone is switched.
    addToggle(extras, "ShowCarDamage",
              [] { return (PaceNoteUiManager::getInstance().modes() & ModeCarDamage) != 0; },
              [](bool on) {
                  auto& ui = PaceNoteUiManager::getInstance();
                  on ? ui.enableModes(ModeCarDamage) : ui.disableModes(ModeCarDamage);
              });
    addToggle(extras, "FullDash", [] { return displayOption(DisplayOption::FullDash) != 0; },
              [](bool on) { setDisplayOption(DisplayOption::FullDash, on ? 1 : 0); });
    addToggle(extras, "ShowStandardCall", [this] { return showStandardCall_; }, [this](bool on) { setShowStandardCall(on); });
    addToggle(extras, "Mute", [] { return pacenotes::PaceNoteHandler::getInstance().mute(); },
              [](bool on) { pacenotes::PaceNoteHandler::getInstance().setMute(on); });
    addToggle(extras, "NoWrongWay", [this] { return noWrongWay_; },
              [this](bool on) {
                  if (on == noWrongWay_) return;
                  noWrongWay_ = on;
                  NoWrongWaySetting().write(on);
              });
    for (auto& toggle : toggles_) toggle->updateView();
}

void PaceNoteListWindow::buildList() {
    list_ = static_cast<RbrMultiColumnList*>(createChild("TaharezLook/MultiColumnList", "mclPaceNotes", clientWindow_));
    list_->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 133), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    list_->addColumn(utf8(mainText("Loc")), 0, CEGUI::UDim(0, 70));
    list_->addColumn(utf8(mainText("Pacenote")), 1, CEGUI::UDim(1, -70));
    list_->addColumn(utf8(pacenotes::config::translate("STANDARD_CALL", pacenotes::config::packageStringsFile())), 2,
                     CEGUI::UDim(0, 150));
    list_->setSortColumn(0);
    list_->setSortDirection(CEGUI::ListHeaderSegment::Descending);
    list_->setUserSortControlEnabled(false);
    list_->setUserColumnDraggingEnabled(false);
    list_->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
}

void PaceNoteListWindow::fillFileBox(CEGUI::Combobox* box, uint32_t kind) {
    box->resetList();
    for (const std::string& name : pacenotes::config::DefinitionFiles::instance().listFiles(kind)) {
        auto* item = new CEGUI::ListboxTextItem(utf8(name));
        item->setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
        box->addItem(item);
    }
    box->setText(utf8(pacenotes::PaceNoteManager::getInstance().definitionFileName(kind)));
}

void PaceNoteListWindow::subscribe() {
    auto& manager = pacenotes::PaceNoteManager::getInstance();
    using M = pacenotes::PaceNoteManager;
    using W = PaceNoteListWindow;
    manager.subscribeEvent(M::EventRowsChanged, CEGUI::Event::Subscriber(&W::onRowsChanged, this));
    manager.subscribeEvent(M::EventRowChanged, CEGUI::Event::Subscriber(&W::onRowChanged, this));
    manager.subscribeEvent(M::EventModeChanged, CEGUI::Event::Subscriber(&W::onManagerMode, this));
    manager.subscribeEvent(M::EventActiveChanged, CEGUI::Event::Subscriber(&W::onActiveChanged, this));
    manager.subscribeEvent(M::EventPaceNotesFileChanged, CEGUI::Event::Subscriber(&W::onPaceNotesFileChanged, this));
    list_->subscribeEvent(CEGUI::MultiColumnList::EventSelectionChanged, CEGUI::Event::Subscriber(&W::onSelectionChanged, this));
    for (CEGUI::Window* button : {addButton_, deleteButton_, jumpButton_, toggleReplayButton_})
        button->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&W::onButton, this));
    positionSpinner_->subscribeEvent(CEGUI::Spinner::EventValueChanged,
                                     CEGUI::Event::Subscriber(&W::onPositionSpinnerChanged, this));
    for (CEGUI::Combobox* box : {pacenotesFileBox_, rangesFileBox_})
        box->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted, CEGUI::Event::Subscriber(&W::onFileChosen, this));
}

void PaceNoteListWindow::setShowStandardCall(bool value) {
    if (value == showStandardCall_) return;
    showStandardCall_ = value;
    CEGUI::ListHeaderSegment& segment = list_->getHeaderSegmentForColumn(2);
    // The columns fill the list beside its vertical scroll bar: no horizontal one with nothing to scroll.
    // A hidden column still takes the header's smallest segment width (20); the scroll bar and the
    // list's frame take 24.
    constexpr float kLocation = 70, kScrollBar = 24, kHiddenColumn = 20;
    if (value) {
        segment.show();
        list_->setColumnHeaderWidth(1, CEGUI::UDim(0.6f, -0.6f * (kLocation + kScrollBar)));
        list_->setColumnHeaderWidth(2, CEGUI::UDim(0.4f, -0.4f * (kLocation + kScrollBar)));
    } else {
        list_->setColumnHeaderWidth(1, CEGUI::UDim(1, -(kLocation + kScrollBar + kHiddenColumn)));
        list_->setColumnHeaderWidth(2, CEGUI::UDim(0, 0));
        segment.hide();
    }
}

}  // namespace rbr::ui::cegui
