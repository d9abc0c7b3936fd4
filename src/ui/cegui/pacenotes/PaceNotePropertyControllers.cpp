/*
 * Controllers that tie property controls to the pace-note manager's current record. Each reads its
 * value from a record through a getter in order to show it, and in changeCopy writes its control's
 * state into the copy handed to the manager. Checkboxes stand for a call identifier or a flag, and
 * comboboxes for an integer kept in their items' IDs. EnabledByCheckbox enables a control from
 * another checkbox and tells the controller through onEnabled, on which the sample and
 * standard-call comboboxes refill their lists.
 */
#include "ui/cegui/pacenotes/PaceNotePropertyControllers.h"

#include <CEGUI/widgets/ListboxTextItem.h>
#include <CEGUI/widgets/TabControl.h>

#include "codriver/PaceNoteHandler.h"
#include "core/LanguageStrings.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteList.h"
#include "pacenotes/SoundPackage.h"
#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {

namespace {

bool isTicked(const CEGUI::EventArgs& args) {
    // Only used from a ToggleButton's select-state event, so the event's window is a ToggleButton.
    auto* box = static_cast<CEGUI::ToggleButton*>(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    return box->isSelected();
}

}  // namespace

// ---- checkbox ----

PaceNoteCheckboxPropertyController::PaceNoteCheckboxPropertyController(CEGUI::ToggleButton* checkbox, Kind kind,
                                                                       uint32_t value)
    : PaceNotePropertyController<bool>(
          checkbox, CEGUI::ToggleButton::EventSelectStateChanged,
          [kind, value](const PaceNoteRecord& r) { return kind == Identifier ? r.id() == value : r.hasFlag(value); },
          [](PaceNoteRecord&, bool) {}),
      kind_(kind),
      value_(value) {}

// The getter from the constructor: an Identifier box is ticked when the record's id equals value_,
// and a Flag box when the record has the flag. The base setter is a no-op, and changeCopy does the
// writing.
bool PaceNoteCheckboxPropertyController::ticked(const PaceNoteRecord& record) const { return getter()(record); }

// Unticking a call leaves the note that call: a note is always some call. The unchanged copy still goes
// to the manager, and this box stays unticked until the record changes again.
bool PaceNoteCheckboxPropertyController::changeCopy(PaceNoteRecord& copy) {
    const bool on = box()->isSelected();
    // A box that already agrees with the copy changes nothing; true is still returned. E.g.
    // ticking a Flag box on a copy without the flag sets it, and unticking clears it.
    if (on != ticked(copy)) {
        if (kind_ == Identifier) {
            if (on) copy.setId(value_);
        } else if (on) {
            copy.setFlag(value_);
        } else {
            copy.clearFlag(value_);
        }
    }
    return true;
}

void PaceNoteCheckboxPropertyController::show(const PaceNoteRecord& current) {
    const bool on = ticked(current);
    // Leaves an already matching box alone, because setSelected raises the select-state event that
    // this controller listens to.
    if (box()->isSelected() == on) return;
    box()->setSelected(on);
    // Only a newly ticked call box brings its page forward; flags and unticked boxes stop here.
    if (!on || kind_ != Identifier) return;
    // The page of the note's call comes to the front.
    for (CEGUI::Window* w = box()->getParent(); w; w = w->getParent()) {
        // w is a tab page when its parent, the tabs' content pane, has a TabControl as parent.
        // E.g. box, grid, page w, pane, TabControl selects w's name.
        CEGUI::Window* pane = w->getParent();
        auto* tabs = pane ? dynamic_cast<CEGUI::TabControl*>(pane->getParent()) : nullptr;
        if (tabs) {
            tabs->setSelectedTab(w->getName());
            return;
        }
    }
}

// ---- enabling checkbox ----

EnabledByCheckbox::~EnabledByCheckbox() {
    // Disconnects the subscription so that the lambda capturing this is not called after the
    // object goes.
    if (checked_.isValid()) checked_->disconnect();
}

void EnabledByCheckbox::setEnablingCheckbox(CEGUI::ToggleButton* checkbox) {
    checked_ = checkbox->subscribeEvent(CEGUI::ToggleButton::EventSelectStateChanged,
                                        [this](const CEGUI::EventArgs& args) {
                                            const bool on = isTicked(args);
                                            enabledControl()->setEnabled(on);
                                            onEnabled(on);
                                            return true;
                                        });
    // The control starts enabled or disabled from the box's current state; onEnabled is called
    // only on later changes.
    enabledControl()->setEnabled(checkbox->isSelected());
}

// ---- combobox ----

PaceNoteComboboxPropertyController::PaceNoteComboboxPropertyController(CEGUI::Combobox* combobox, Getter getter,
                                                                       Setter setter)
    : PaceNotePropertyController<int>(combobox, CEGUI::Combobox::EventListSelectionAccepted, std::move(getter),
                                      std::move(setter)) {}

bool PaceNoteComboboxPropertyController::changeCopy(PaceNoteRecord& copy) {
    CEGUI::ListboxItem* item = combobox()->getSelectedItem();
    // With no selection or an unchanged value the copy is left alone and false is returned.
    if (!item || int(item->getID()) == getter()(copy)) return false;
    setter()(copy, int(item->getID()));
    return true;
}

void PaceNoteComboboxPropertyController::show(const PaceNoteRecord& current) {
    const int value = getter()(current);
    CEGUI::ListboxItem* selected = combobox()->getSelectedItem();
    // Nothing is touched when the selected item already holds the record's value.
    if (selected && int(selected->getID()) == value) return;
    CEGUI::String text;
    for (size_t i = 0; i < combobox()->getItemCount(); ++i) {
        CEGUI::ListboxItem* item = combobox()->getListboxItemFromIndex(i);
        const bool match = int(item->getID()) == value;
        // Selects every item whose ID matches and shows the first match's text; with no match
        // every item is deselected and the text is empty.
        combobox()->setItemSelectState(i, match);
        if (match && text.empty()) text = item->getText();
    }
    combobox()->setText(text);
}

void PaceNoteComboboxPropertyController::onEnabled(bool enabled) {
    // Enabling refills the list and shows the record again; disabling clears the selection and the
    // text.
    if (enabled) {
        refill();
        updateView();
    } else {
        combobox()->clearAllSelections();
        combobox()->setText("");
    }
}

void PaceNoteComboboxPropertyController::addItem(const std::string& text, uint32_t id) {
    // The item's ID carries the value that changeCopy writes and show compares.
    auto* item = new CEGUI::ListboxTextItem(utf8(text), id);
    item->setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
    combobox()->addItem(item);
}

void SampleComboboxPropertyController::refill() {
    // Emptied first: each refill lists the samples of the current note afresh.
    combobox()->resetList();
    const PaceNoteRecord& current = manager().current();
    pacenotes::config::PaceNoteDefinitionPtr definition = manager().findDefinition(current.id());
    if (current.id() == pacenotes::ids::DistanceCall) {
        // A distance call note says the distance to the next call: its samples are that distance's.
        definition = nullptr;
        // The distance comes from the equal record in the current list; without a list, a match or
        // a distance id, no definition is left and the list stays empty.
        if (std::optional<pacenotes::PaceNoteList> list = pacenotes::PaceNoteList::current())
            if (const PaceNoteRecord* found = list->findEqual(current)) {
                bool isDistance = false;
                const uint32_t c = pacenotes::PaceNoteHandler::getInstance().getDistanceCallId(found, isDistance);
                if (isDistance && pacenotes::ids::isDistanceId(c)) definition = manager().findDefinition(c);
            }
    }
    if (!definition) return;
    // Item IDs are the sample indices: a definition with three files gives the items 0, 1 and 2.
    for (size_t i = 0; i < definition->files.size(); ++i)
        addItem(pacenotes::sampleCaption(*definition, i), uint32_t(i));
}

void StandardCallComboboxPropertyController::refill() {
    // Filled only once: the standard calls do not depend on the current note.
    if (filled_) return;
    filled_ = true;
    // An empty item with ID 0 comes first; calls with an empty name are listed under the
    // translated "UNKNOWN".
    addItem("", 0);
    const std::string& strings = rbr::packageStringsFile();
    for (const auto& [id, name] : pacenotes::PaceNoteStandardCalls::instance().entries())
        addItem(rbr::translate(name.empty() ? "UNKNOWN" : name, strings), id);
}

}  // namespace rbr::ui::cegui
