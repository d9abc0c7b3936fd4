/*
 * Builds the list window's menus and routes their actions. File entries share onFileMenu, which
 * tells them apart by window pointer and calls the pace-note manager, reporting results through
 * the title. Settings and Extras entries are MenuToggle objects, each holding a getter and setter
 * over host display options, UI modes, the rows, the pace-note handler or the highlight. These are
 * kept in toggles_ so updateViews() can refresh all of them. The rows, title and highlight are
 * held by reference and must outlive this object.
 */
#include "ui/cegui/pacenotes/PaceNoteListMenus.h"

#include <CEGUI/CEGUI.h>

#include "codriver/PaceNoteHandler.h"
#include "core/host/HostOptions.h"
#include "editor/PaceNoteManager.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/pacenotes/PaceNoteListHighlight.h"
#include "ui/cegui/pacenotes/PaceNoteListRows.h"
#include "ui/cegui/pacenotes/PaceNoteListTitle.h"
#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/WindowBuilding.h"

namespace rbr::ui::cegui {

using pacenotes::PaceNoteManager;

// The bar entry is labelled from mainText(key); the popup returned is where its entries go.
CEGUI::Window* PaceNoteListMenus::addMenu(const char* key, const char* name) {
    CEGUI::Window* item = createChild("TaharezLook/MenuItem", name, menuBar_);
    item->setText(utf8(mainText(key)));
    return createChild("TaharezLook/PopupMenu", "", item);
}

void PaceNoteListMenus::addToggle(CEGUI::Window* popup, const char* key, std::function<bool()> get,
                                  std::function<void(bool)> set) {
    CEGUI::Window* item = createChild("TaharezLook/MenuItem", "", popup);
    // Stored so updateViews() can reach every switch later.
    toggles_.push_back(std::make_unique<MenuToggle>(item, mainText(key), std::move(get), std::move(set)));
}

void PaceNoteListMenus::build(CEGUI::Window* menuBar) {
    menuBar_ = menuBar;
    CEGUI::Window* file = addMenu("File", "mnuFile");
    // Five entries share one click handler; their stored pointers let onFileMenu tell which was
    // clicked.
    for (auto [item, key] : {std::pair{&saveItem_, "Save"}, {&saveAsBtbItem_, "SaveAsBtb"},
                             {&exportToTsvItem_, "ExportToTsv"}, {&readFromBtbItem_, "ReadFromBtb"},
                             {&removeAllItem_, "RemoveAll"}}) {
        *item = createChild("TaharezLook/MenuItem", "", file);
        (*item)->setText(utf8(mainText(key)));
        (*item)->subscribeEvent(CEGUI::MenuItem::EventClicked,
                                CEGUI::Event::Subscriber(&PaceNoteListMenus::onFileMenu, this));
    }

    CEGUI::Window* settings = addMenu("Settings", "");
    // Covers display options 0 through kDisplayOptionCount - 2; the last option is not in this
    // menu.
    for (int i = 0; i < kDisplayOptionCount - 1; ++i) {
        const auto option = static_cast<DisplayOption>(i);
        // option is captured by value, so each switch keeps its own option after the loop moves
        // on.
        addToggle(settings, displayOptionName(option), [option] { return displayOption(option) != 0; },
                  [option](bool on) { setDisplayOption(option, on ? 1 : 0); });
    }

    CEGUI::Window* extras = addMenu("Extras", "");
    // The damage window shows itself while the GUI's damage mode bit is set.
    addToggle(extras, "ShowCarDamage",
              [] { return (PaceNoteUiManager::getInstance().modes() & ModeCarDamage) != 0; },
              [](bool on) {
                  auto& ui = PaceNoteUiManager::getInstance();
                  // The conditional is used only for its side effect: it sets or clears the bit.
                  on ? ui.enableModes(ModeCarDamage) : ui.disableModes(ModeCarDamage);
              });
    addToggle(extras, "FullDash", [] { return displayOption(DisplayOption::FullDash) != 0; },
              [](bool on) { setDisplayOption(DisplayOption::FullDash, on ? 1 : 0); });
    // Captures this, so these switches use rows_ and highlight_ for as long as the menus exist.
    addToggle(extras, "ShowStandardCall", [this] { return rows_.showStandardCall(); },
              [this](bool on) { rows_.setShowStandardCall(on); });
    addToggle(extras, "Mute", [] { return pacenotes::PaceNoteHandler::getInstance().mute(); },
              [](bool on) { pacenotes::PaceNoteHandler::getInstance().setMute(on); });
    addToggle(extras, "NoWrongWay", [this] { return highlight_.noWrongWay(); },
              [this](bool on) { highlight_.setNoWrongWay(on); });
    // Run once after every switch exists, so all of them show their current values.
    updateViews();
}

void PaceNoteListMenus::updateViews() {
    for (auto& toggle : toggles_) toggle->updateView();
}

bool PaceNoteListMenus::onFileMenu(const CEGUI::EventArgs& args) {
    PaceNoteManager& manager = PaceNoteManager::getInstance();
    CEGUI::Window* item = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    if (item == saveItem_) {
        // The title reports the boolean result of the save.
        title_.show(manager.saveToTrackFile() ? PaceNoteListTitle::Saved : PaceNoteListTitle::SaveFailed);
    } else if (item == saveAsBtbItem_) {
        // The second argument is true only for the read entry below.
        manager.openFileDialog(PaceNoteManager::FileBtb, false);
    } else if (item == exportToTsvItem_) {
        manager.openFileDialog(PaceNoteManager::FileTsv, false);
    } else if (item == readFromBtbItem_) {
        manager.openFileDialog(PaceNoteManager::FileBtb, true);
    } else if (item == removeAllItem_) {
        manager.removeAll();
        // After clearing the notes, the title marks the list as modified.
        title_.show(PaceNoteListTitle::Modified);
    }
    return true;
}

}  // namespace rbr::ui::cegui
