// The properties window's tree, its reactions to the manager and its buttons.
#include "ui/cegui/pacenotes/PaceNotePropertiesWindow.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

#include "core/host/Host.h"
#include "core/host/CarState.h"
#include "editor/PaceNoteManager.h"
#include "ui/cegui/widgets/GridPanel.h"
#include "ui/cegui/pacenotes/PaceNotePropertyControllers.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/RbrSpinner.h"
#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/WindowBuilding.h"
#include "platform/ProcessExit.h"

namespace rbr::ui::cegui {

namespace {

using pacenotes::PaceNoteManager;

PaceNoteManager& manager() { return PaceNoteManager::getInstance(); }

}  // namespace

// The window is built on the first call, so that call needs the running GUI; every later call
// returns the same object.
PaceNotePropertiesWindow& PaceNotePropertiesWindow::getInstance() {
    static PaceNotePropertiesWindow window;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return window;
}

// subscribe comes last: it subscribes the four buttons that buildTree creates, which are still
// null before it.
PaceNotePropertiesWindow::PaceNotePropertiesWindow() {
    buildTree();
    buildPages();
    subscribe();
}

PaceNotePropertiesWindow::~PaceNotePropertiesWindow() = default;

void PaceNotePropertiesWindow::buildTree() {
    PaceNoteUiManager& ui = PaceNoteUiManager::getInstance();
    // A window of type "TaharezLook/FrameWindow" is a FrameWindow, so the cast holds.
    frameWindow_ =
        static_cast<CEGUI::FrameWindow*>(createChild("TaharezLook/FrameWindow", "PaceNoteProperties", ui.rootWindow()));
    // The default place is just right of the list window, which sits at 0,0 and is 300 wide; the
    // saved rectangle restored below replaces it.
    placeAt(frameWindow_, 300, 0, 450, 275);
    // Relative size 1,1: the window never grows larger than its parent.
    frameWindow_->setMaxSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    frameWindow_->setText(utf8(mainText("PacenoteProperties")));
    ui.restoreWindowRect(frameWindow_);
    // Stays hidden until onModeOrActive finds Edit or Add mode while the manager is active.
    frameWindow_->hide();
    frameWindow_->subscribeEvent(CEGUI::FrameWindow::EventCloseClicked,
                                 CEGUI::Event::Subscriber(&PaceNotePropertiesWindow::onClose, this));

    // Named, so that the window tree reads the same wherever it is dumped.
    clientWindow_ = createChild("DefaultWindow", "clientWindow", frameWindow_);
    clientWindow_->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));

    locationButton_ = createChild("TaharezLook/Button", "btnLocation", clientWindow_);
    placeAt(locationButton_, 5, 2, 125, 25);
    locationButton_->setText(utf8(mainText("Location") + ":"));

    // The spinner's minimum is 0; its maximum is set by updateLocationRange each time the window
    // is shown or the current note changes.
    locationSpinner_ = static_cast<RbrSpinner*>(createChild("TaharezLook/Spinner", "spnLocation", clientWindow_));
    placeAt(locationSpinner_, 135, 2, 125, 25);
    locationSpinner_->setMinimumValue(0);
    locationSpinner_->setSteps(1, 0.1, 1.0, 10.0);
    // The getter shows the record's location and the setter writes a spinner value into the copy
    // handed to the manager.
    fixedControllers_.push_back(std::make_unique<PaceNoteSpinnerPropertyController>(
        locationSpinner_, [](const PaceNoteRecord& r) { return r.location; },
        [](PaceNoteRecord& r, float v) { r.location = v; }));

    // Placed just right of the spinner, which ends at x 260; its relative width of 1 lets the
    // caption run to the window's edge.
    linkCheckbox_ = static_cast<CEGUI::ToggleButton*>(createChild("TaharezLook/Checkbox", "chkLink", clientWindow_));
    linkCheckbox_->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 265), CEGUI::UDim(0, 2)));
    linkCheckbox_->setSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(0, 25)));
    linkCheckbox_->setText(utf8(mainText("NoLink")));
    // A Flag controller for NoLink: ticked while the record has that flag, and ticking or
    // unticking sets or clears it on the copy.
    fixedControllers_.push_back(std::make_unique<PaceNoteCheckboxPropertyController>(
        linkCheckbox_, PaceNoteCheckboxPropertyController::Flag, PaceNoteRecord::NoLink));

    // The three buttons go at x 5, 135 and 265 on the second row: 125 wide with a 5 gap.
    int x = 5;
    for (auto [button, name, key] : {std::tuple{&addButton_, "btnAdd", "Add"}, {&applyButton_, "btnApply", "Apply"},
                                     {&cancelButton_, "btnCancel", "Cancel"}}) {
        *button = createChild("TaharezLook/Button", name, clientWindow_);
        placeAt(*button, float(x), 29, 125, 25);
        (*button)->setText(utf8(mainText(key)));
        x += 130;
    }

    tabControl_ = static_cast<CEGUI::TabControl*>(createChild("TaharezLook/TabControl", "tabControl", clientWindow_));
    // Below the button row, which ends at y 54, filling the rest of the client window with 5 left
    // and right.
    tabControl_->setArea(CEGUI::URect(CEGUI::UDim(0, 5), CEGUI::UDim(0, 56), CEGUI::UDim(1, -5), CEGUI::UDim(1, 0)));
}

void PaceNotePropertiesWindow::subscribe() {
    using M = PaceNoteManager;
    using W = PaceNotePropertiesWindow;
    // Mode and activity share one handler, because visibility depends on both.
    manager().subscribeEvent(M::EventModeChanged, CEGUI::Event::Subscriber(&W::onModeOrActive, this));
    manager().subscribeEvent(M::EventActiveChanged, CEGUI::Event::Subscriber(&W::onModeOrActive, this));
    // In the first group: a control enabled again must be enabled before its controller shows the record.
    manager().subscribeEvent(M::EventCurrentChanged, CEGUI::Event::Group(0), CEGUI::Event::Subscriber(&W::onCurrentChanged, this));
    manager().subscribeEvent(M::EventPaceNotesFileChanged, CEGUI::Event::Subscriber(&W::onPaceNotesFileChanged, this));
    // The four buttons share onButton, which tells them apart by the event's window.
    for (CEGUI::Window* button : {locationButton_, addButton_, applyButton_, cancelButton_})
        button->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&W::onButton, this));
}

// ---- the manager's events ----

bool PaceNotePropertiesWindow::onModeOrActive(const CEGUI::EventArgs&) {
    const int mode = manager().mode();
    // Shown only in Edit or Add mode while the manager is active: Browse hides it, and so does
    // deactivating.
    const bool visible = (mode == PaceNoteManager::ModeEdit || mode == PaceNoteManager::ModeAdd) && manager().active();
    frameWindow_->setVisible(visible);
    // The range is only worked out while the window is shown, since it reads the manager's current
    // record.
    if (visible) updateLocationRange();
    // Add is enabled only in Edit mode, so it is disabled while an add is already being prepared.
    addButton_->setEnabled(mode == PaceNoteManager::ModeEdit);
    return true;
}

// The same limit as an added note's. A note can lie beyond a run stopped part-way; a spinner bounded
// below the note would show a wrong location and move the note there at its first touch, so the note's
// own location is always within the range.
void PaceNotePropertiesWindow::updateLocationRange() {
    // E.g. with a limit of 5000 and a note at 5200, the maximum is 5200, so the spinner can show
    // the note where it lies.
    const float maximum = std::max(PaceNoteManager::locationLimit(), manager().current().location);
    setLocationRange(*locationSpinner_, maximum);
}

bool PaceNotePropertiesWindow::onCurrentChanged(const CEGUI::EventArgs&) {
    const PaceNoteRecord& current = manager().current();
    updateLocationRange();
    // START, FINISH, SPLIT and END_OF_TRACK are shown but stay where the stage puts them.
    const bool editable = !current.isMarker();
    // Add and Cancel are left out, so a marker note can still be left or added after.
    for (CEGUI::Window* w : {applyButton_, static_cast<CEGUI::Window*>(locationSpinner_), locationButton_,
                             static_cast<CEGUI::Window*>(tabControl_), static_cast<CEGUI::Window*>(linkCheckbox_)})
        w->setEnabled(editable);
    // Only the caption changes: the box still sets and clears the NoLink flag.
    linkCheckbox_->setText(utf8(mainText(PaceNoteRecord::isSettingId(current.id()) ? "Sticky" : "NoLink")));
    return true;
}

bool PaceNotePropertiesWindow::onPaceNotesFileChanged(const CEGUI::EventArgs& args) {
    // Only the pace-notes file's kind rebuilds the category pages; the other definition files
    // leave them as they are.
    if (static_cast<const pacenotes::PaceNoteManagerEventArgs&>(args).kind == pacenotes::ids::PacenotesFile)
        buildPages();
    return true;
}

// ---- own controls ----

bool PaceNotePropertiesWindow::onButton(const CEGUI::EventArgs& args) {
    // For a button click the event's window is the button that was clicked.
    CEGUI::Window* button = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    if (button == applyButton_) {
        // Commits the record that the controllers have changed.
        manager().apply();
    } else if (button == cancelButton_) {
        // Browse mode hides this window through onModeOrActive.
        manager().setMode(PaceNoteManager::ModeBrowse);
    } else if (button == addButton_) {
        manager().prepareAdd();
    } else if (button == locationButton_) {
        // Without a car position nothing changes; otherwise the spinner takes the car's location
        // on the current stage.
        if (std::optional<float> raw = carRawPosition()) locationSpinner_->setValue(stageLocation(currentStage(), *raw));
    }
    return true;
}

bool PaceNotePropertiesWindow::onClose(const CEGUI::EventArgs&) {
    // Saves the rectangle for restoreWindowRect to use next time; switching to Browse then hides
    // the window through onModeOrActive.
    PaceNoteUiManager::getInstance().saveWindowRect(frameWindow_);
    manager().setMode(PaceNoteManager::ModeBrowse);
    return true;
}

}  // namespace rbr::ui::cegui
