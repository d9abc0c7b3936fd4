/*
 * Two read-only, sorted drop-down boxes for choosing the stage's definition files: one for
 * pace-note files, one for ranges files. fill() lists each kind's files from the definition-file
 * registry and shows the file the pace-note manager currently uses. An accepted selection in
 * either box goes to the manager, with the kind taken from whichever box fired. build() must run
 * before fill(), subscribe() or showCurrent(), since all of them dereference the box pointers,
 * which start null.
 */
#include "ui/cegui/pacenotes/PaceNoteListFileBoxes.h"

#include <CEGUI/CEGUI.h>

#include "editor/PaceNoteManager.h"
#include "pacenotes/config/DefinitionFiles.h"
#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/WindowBuilding.h"

namespace rbr::ui::cegui {

namespace {

namespace ids = pacenotes::ids;

pacenotes::PaceNoteManager& manager() { return pacenotes::PaceNoteManager::getInstance(); }

}  // namespace

void PaceNoteListFileBoxes::build(CEGUI::Window* parent, float y) {
    // Loops over the addresses of the two members so one block of setup creates and assigns both
    // boxes.
    for (CEGUI::Combobox** box : {&pacenotesBox_, &rangesBox_}) {
        *box = createChild<CEGUI::Combobox>("TaharezLook/Combobox", "", parent);
        (*box)->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 2), CEGUI::UDim(0, y)));
        (*box)->setSize(CEGUI::USize(CEGUI::UDim(1, -4), CEGUI::UDim(0, 200)));
        (*box)->setReadOnly(true);
        (*box)->setSortingEnabled(true);
        // Each box sits 27 below the previous one: with y = 10 the pace-notes box is at 10 and the
        // ranges box at 37.
        y += 27;
    }
}

void PaceNoteListFileBoxes::fill() {
    fill(pacenotesBox_, ids::PacenotesFile);
    fill(rangesBox_, ids::RangesFile);
}

void PaceNoteListFileBoxes::fill(CEGUI::Combobox* box, uint32_t kind) {
    // Clears the previous items so a repeated fill does not list the files twice; plain text items
    // are auto-deleted by default, so the box frees them here.
    box->resetList();
    for (const std::string& name : pacenotes::config::DefinitionFiles::instance().listFiles(kind)) {
        auto* item = new CEGUI::ListboxTextItem(utf8(name));
        item->setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
        box->addItem(item);
    }
    // Set after the items are added, so the box shows the manager's current file even when that
    // name is not among the listed files.
    box->setText(utf8(manager().definitionFileName(kind)));
}

void PaceNoteListFileBoxes::subscribe() {
    for (CEGUI::Combobox* box : {pacenotesBox_, rangesBox_})
        box->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted,
                            CEGUI::Event::Subscriber(&PaceNoteListFileBoxes::onFileChosen, this));
}

CEGUI::Combobox* PaceNoteListFileBoxes::boxOf(uint32_t kind) const {
    // Any kind other than PacenotesFile maps to the ranges box.
    return kind == ids::PacenotesFile ? pacenotesBox_ : rangesBox_;
}

void PaceNoteListFileBoxes::showCurrent(uint32_t kind) { boxOf(kind)->setText(utf8(manager().definitionFileName(kind))); }

bool PaceNoteListFileBoxes::onFileChosen(const CEGUI::EventArgs& args) {
    // Both boxes share this handler, so the event's window tells which one fired.
    auto* box = static_cast<CEGUI::Combobox*>(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    CEGUI::ListboxItem* item = box->getSelectedItem();
    // With nothing selected the manager is left unchanged; returning true marks the event handled
    // either way.
    if (!item) return true;
    manager().setDefinitionFile(box == pacenotesBox_ ? ids::PacenotesFile : ids::RangesFile, item->getText().c_str());
    return true;
}

}  // namespace rbr::ui::cegui
