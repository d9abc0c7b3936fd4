// The properties window's category pages: one checkbox per call of the pace-notes file, grouped by
// category, a page of modifiers, and the value controls of the setting notes, samples and standard calls.
#include <CEGUI/CEGUI.h>

#include <set>

#include "core/LanguageStrings.h"
#include "editor/PaceNoteManager.h"
#include "pacenotes/PaceNoteIds.h"
#include "ui/cegui/widgets/GridPanel.h"
#include "ui/cegui/pacenotes/PaceNotePropertiesWindow.h"
#include "ui/cegui/pacenotes/PaceNotePropertyControllers.h"
#include "ui/cegui/widgets/RbrSpinner.h"
#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {

namespace {

using pacenotes::config::PaceNoteDefinition;
using pacenotes::config::PaceNoteDefinitionPtr;
namespace ids = pacenotes::ids;

// buildPages skips a category of this name, so this page is filled only by buildModifierPage, with
// flag checkboxes.
const char* const kModifierPage = "MODIFIER";

// Definitions in one column of a page stack up; a second one in a column already used starts a band.
class Bands {
public:
    // Gives the band for a definition in column. For example, columns 0, 1, 0 in that order give
    // bands 0, 0, 1: the third finds column 0 already used, so the band goes up and the set
    // restarts as {0}. A band is only a starting row; addControl moves down from it past filled
    // cells.
    int next(int column) {
        if (used_.count(column)) {
            ++band_;
            used_.clear();
        }
        used_.insert(column);
        return band_;
    }

private:
    std::set<int> used_;
    int band_ = 0;
};

// The width is always 100 pixels. The minimum size and the size are always set, and the maximum
// size only when maximum is true.
void setFixedSize(CEGUI::Window* window, float height, bool maximum) {
    const CEGUI::USize size(CEGUI::UDim(0, 100), CEGUI::UDim(0, height));
    window->setMinSize(size);
    window->setSize(size);
    if (maximum) window->setMaxSize(size);
}

}  // namespace

// The controllers are dropped first, while the windows they point to still exist. Tabs are removed
// from the last index down, so the indices still to visit stay valid. Releasing the pages then
// lets each GridPanel destroy its windows.
void PaceNotePropertiesWindow::buildPages() {
    tabControllers_.clear();
    for (size_t i = tabControl_->getTabCount(); i-- > 0;)
        tabControl_->removeTab(tabControl_->getTabContentsAtIndex(i)->getName());
    tabPages_.clear();

    const pacenotes::config::PaceNoteDefinitions& definitions = pacenotes::PaceNoteManager::getInstance().definitions();
    // The modifier page is built just after the first control of the first category that has any
    // definition, so its tab comes second.
    bool modifiersBuilt = false;
    for (const std::string& category : pacenotes::PaceNoteManager::getInstance().categories()) {
        if (category == kModifierPage) continue;
        Bands bands;
        for (const PaceNoteDefinitionPtr& d : definitions) {
            // A definition with an empty category goes on no category page.
            if (d->category.empty() || d->category != category) continue;
            addControl(category, *d, bands.next(d->column), IdentifierKind);
            if (!modifiersBuilt) {
                // Second of the pages, after the first category.
                modifiersBuilt = true;
                buildModifierPage(definitions);
            }
        }
    }
}

void PaceNotePropertiesWindow::buildModifierPage(const pacenotes::config::PaceNoteDefinitions& definitions) {
    // The names of the modifier bits that have a name. Because this is a set, a name shared by
    // several bits counts once.
    std::set<std::string> names;
    for (const auto& [bit, name] : pacenotes::PaceNoteModifiers::instance().entries())
        if (!name.empty()) names.insert(name);
    Bands bands;
    for (const PaceNoteDefinitionPtr& d : definitions) {
        // Only the first definition of a modifier's name counts.
        if (!names.erase(d->name)) continue;
        // A definition with a negative column gets no control, yet its name is already used up, so
        // a later definition of that name is skipped as well.
        if (d->column < 0) continue;
        addControl(kModifierPage, *d, bands.next(d->column), FlagKind);
    }
}

// Makes the page on the first request for name. first only gives the translation source of the
// tab's title, so the first definition added to a page decides it.
GridPanel& PaceNotePropertiesWindow::pageFor(const std::string& name, const PaceNoteDefinition& first) {
    std::shared_ptr<GridPanel>& panel = tabPages_[name];
    if (!panel) {
        // Named by the category alone: names are paths in the GUI library, and the tab control finds
        // its pages' buttons by name.
        panel = std::make_shared<GridPanel>(name);
        CEGUI::Window* page = panel->page();
        // An inset of 5 pixels on each side: the width and height are the parent's less 10.
        page->setArea(CEGUI::URect(CEGUI::UDim(0, 5), CEGUI::UDim(0, 5), CEGUI::UDim(1, -10), CEGUI::UDim(1, -10)));
        page->setText(utf8(rbr::translate(name, first.source)));
        tabControl_->addTab(page);
    }
    return *panel;
}

void PaceNotePropertiesWindow::addControl(const std::string& pageName, const PaceNoteDefinition& d, int band,
                                          ControlKind kind) {
    GridPanel& page = pageFor(pageName, d);
    const int column = d.column;
    // The search starts at the band and goes down to the first free row of the column. The value
    // control takes the row below, so a later definition in the same column lands past it.
    int row = band;
    while (page.cellAt(column, row)) ++row;

    auto* checkbox = static_cast<CEGUI::ToggleButton*>(
        CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/Checkbox"));
    checkbox->setText(utf8(rbr::translate(d.name, d.source)));
    setFixedSize(checkbox, 20, false);
    // A call checkbox gets the definition's id and a flag checkbox gets its modifier bit.
    tabControllers_.push_back(std::make_unique<PaceNoteCheckboxPropertyController>(
        checkbox, kind == IdentifierKind ? PaceNoteCheckboxPropertyController::Identifier
                                         : PaceNoteCheckboxPropertyController::Flag,
        kind == IdentifierKind ? d.id : d.modifier));
    page.place(column, row, checkbox);
    addValueControl(page, column, row + 1, d, kind, checkbox);
}

void PaceNotePropertiesWindow::addValueControl(GridPanel& page, int column, int row, const PaceNoteDefinition& d,
                                               ControlKind kind, CEGUI::ToggleButton* checkbox) {
    auto& windows = CEGUI::WindowManager::getSingleton();
    // Setting notes get a spinner. The sound index's range starts at -1 and uses the integer
    // controller. Any other setting uses a range of -250 to 250 and the float controller.
    if (kind == IdentifierKind && PaceNoteRecord::isSettingId(d.id)) {
        auto* spinner = static_cast<RbrSpinner*>(windows.createWindow("TaharezLook/Spinner"));
        setFixedSize(spinner, 25, true);
        if (d.id == ids::SoundIndex) {
            spinner->setMinimumValue(-1);
            spinner->setMaximumValue(250);
            spinner->setSteps(0, 1);
        } else {
            spinner->setMinimumValue(-250);
            spinner->setMaximumValue(250);
            spinner->setSteps(1, 0.1, 1.0, 10.0);
        }
        page.place(column, row, spinner);
        if (d.id == ids::SoundIndex) {
            auto controller = std::make_unique<PaceNoteIntSpinnerPropertyController>(
                spinner, [](const PaceNoteRecord& r) { return r.soundIndex(); },
                [](PaceNoteRecord& r, int v) { r.setSoundIndex(v); });
            controller->setEnablingCheckbox(checkbox);
            tabControllers_.push_back(std::move(controller));
        } else {
            auto controller = std::make_unique<PaceNoteSpinnerPropertyController>(
                spinner, [](const PaceNoteRecord& r) { return r.calloutValue(); },
                [](PaceNoteRecord& r, float v) { r.setCalloutValue(v); });
            controller->setEnablingCheckbox(checkbox);
            tabControllers_.push_back(std::move(controller));
        }
        return;
    }
    // Only the sound-file and standard-call flags get a combobox; every other definition has just
    // its checkbox.
    if (kind != FlagKind || (d.modifier != PaceNoteRecord::SoundFile && d.modifier != PaceNoteRecord::StandardCall))
        return;
    auto* combobox = static_cast<CEGUI::Combobox*>(windows.createWindow("TaharezLook/Combobox"));
    setFixedSize(combobox, 25, false);
    // The drop-down list needs room below the box; the row keeps the box's minimum height.
    combobox->setHeight(CEGUI::UDim(0, 150));
    combobox->setReadOnly(true);
    page.place(column, row, combobox);
    std::unique_ptr<PaceNoteComboboxPropertyController> controller;
    if (d.modifier == PaceNoteRecord::SoundFile) {
        controller = std::make_unique<SampleComboboxPropertyController>(
            combobox, [](const PaceNoteRecord& r) { return r.soundIndex(); },
            [](PaceNoteRecord& r, int v) { r.setSoundIndex(v); });
    } else {
        // Only the standard calls are sorted; the samples keep the order in which they are added.
        combobox->setSortingEnabled(true);
        controller = std::make_unique<StandardCallComboboxPropertyController>(
            combobox, [](const PaceNoteRecord& r) { return int(r.standardCall()); },
            [](PaceNoteRecord& r, int v) { r.setStandardCall(uint32_t(v)); });
    }
    // The combobox takes input only while the checkbox above it is ticked.
    controller->setEnablingCheckbox(checkbox);
    tabControllers_.push_back(std::move(controller));
}

}  // namespace rbr::ui::cegui
