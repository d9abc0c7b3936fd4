// The file dialog's construction: the window tree, the prompts and the drives.
#include "ui/cegui/filedialog/CommonFileDialog.h"

#include <CEGUI/CEGUI.h>

#include "platform/Drives.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/WindowBuilding.h"

namespace rbr::ui::cegui {

namespace {

CEGUI::UDim px(float offset) { return CEGUI::UDim(0, offset); }

// Labels are 100 by 25 pixels: one at x = 5 ends at 105, and the field beside it starts at 110.
void label(CEGUI::Window* parent, float x, float y, const char* key) {
    createLabel(parent, "", mainText(key), x, y, 100, 25);
}

// Buttons are 125 by 25 pixels; a pair at centre - 130 and centre + 5 leaves a 10-pixel gap around
// the middle.
CEGUI::Window* button(CEGUI::Window* parent, const char* name, CEGUI::UDim x, CEGUI::UDim y, const char* key) {
    CEGUI::Window* w = createChild("TaharezLook/Button", name, parent);
    placeAt(w, x, y, px(125), px(25));
    w->setText(utf8(mainText(key)));
    return w;
}

// The prompt stays hidden and disabled until it is used. It is kept above the dialog's other
// children and has no close button, sizing or dragging, so only its own buttons leave it. The text
// fills it less 5 pixels at the sides and top and 35 at the bottom, above buttons placed 30 pixels
// from the bottom.
CEGUI::FrameWindow* prompt(CEGUI::Window* parent, const char* name, CEGUI::Window*& textWindow) {
    auto* frame = createChild<CEGUI::FrameWindow>("TaharezLook/FrameWindow", name, parent);
    placeAt(frame, CEGUI::UDim(0.5f, -150), px(100), px(300), px(170));  // below the name field
    frame->setProperty("AlwaysOnTop", "true");
    frame->setProperty("SizingEnabled", "false");
    frame->setProperty("CloseButtonEnabled", "false");
    frame->setProperty("DragMovingEnabled", "false");
    frame->hide();
    frame->disable();
    textWindow = createChild("TaharezLook/StaticText", "Text", frame);
    placeAt(textWindow, px(5), px(5), CEGUI::UDim(1, -10), CEGUI::UDim(1, -40));
    textWindow->setProperty("FrameEnabled", "false");
    textWindow->setProperty("BackgroundEnabled", "false");
    textWindow->setProperty("HorzFormatting", "WordWrapLeftAligned");
    return frame;
}

}  // namespace

// Built on the first call; the constructor needs the manager's root window, so the GUI must be
// running by then.
CommonFileDialog& CommonFileDialog::getInstance() {
    static CommonFileDialog dialog;
    return dialog;
}

// The order matters: the tree creates frame_ and the drive box that the prompts and the drive list
// use, and subscribing needs every widget in place.
CommonFileDialog::CommonFileDialog() {
    buildTree();
    buildPrompts();
    fillDrives();
    subscribe();
}

void CommonFileDialog::buildTree() {
    frame_ = createChild<CEGUI::FrameWindow>("TaharezLook/FrameWindow", "CommonFileDialog",
                                        PaceNoteUiManager::getInstance().rootWindow());
    // The frame is 475 by 430 pixels and centred, since 237.5 and 215 are half of each.
    placeAt(frame_, CEGUI::UDim(0.5f, -237.5f), CEGUI::UDim(0.5f, -215), px(475), px(430));
    frame_->setMaxSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    frame_->hide();
    frame_->disable();

    label(frame_, 5, 5, "Drive");
    driveBox_ = createChild<CEGUI::Combobox>("TaharezLook/Combobox", "DriveCombobox", frame_);
    placeAt(driveBox_, px(110), px(5), px(75), px(200));
    driveBox_->setReadOnly(true);
    label(frame_, 205, 5, "Filter");
    filterBox_ = createChild<CEGUI::Combobox>("TaharezLook/Combobox", "ExtensionCombobox", frame_);
    // The filter box runs from x = 310 to 5 pixels short of the right edge.
    placeAt(filterBox_, px(310), px(5), CEGUI::UDim(1, -315), px(200));
    // A filter is chosen from the list; typed text would name no entry.
    filterBox_->setReadOnly(true);
    label(frame_, 5, 35, "Filename");
    fileBox_ = createChild<CEGUI::Combobox>("TaharezLook/Combobox", "FileCombobox", frame_);
    // Unlike the drive and filter boxes, the file box stays editable so that a name can be typed.
    placeAt(fileBox_, px(110), px(35), CEGUI::UDim(1, -115), px(200));

    listbox_ = createChild<CEGUI::Listbox>("TaharezLook/Listbox", "Listbox", frame_);
    // The list's bottom lies 35 pixels above the frame's inner bottom, which leaves a row for the
    // Ok and Cancel buttons placed 30 pixels from the bottom.
    placeAt(listbox_, px(5), px(65), CEGUI::UDim(1, -10), CEGUI::UDim(1, -100));
    listbox_->setMaxSize(CEGUI::USize(CEGUI::UDim(1, -10), CEGUI::UDim(1, -100)));
    listbox_->setSortingEnabled(true);

    okButton_ = button(frame_, "OkButton", CEGUI::UDim(0.5f, -130), CEGUI::UDim(1, -30), "Ok");
    cancelButton_ = button(frame_, "CancelButton", CEGUI::UDim(0.5f, 5), CEGUI::UDim(1, -30), "Cancel");
}

void CommonFileDialog::buildPrompts() {
    promptLoad_ = prompt(frame_, "PromptLoad", promptLoadText_);
    // An offset of -62.5 centres the single 125-pixel button.
    CEGUI::Window* ok = button(promptLoad_, "OkButton", CEGUI::UDim(0.5f, -62.5f), CEGUI::UDim(1, -30), "Ok");
    ok->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&CommonFileDialog::returnToDialog, this));

    promptSave_ = prompt(frame_, "PromptSave", promptSaveText_);
    ok = button(promptSave_, "OkButton", CEGUI::UDim(0.5f, -130), CEGUI::UDim(1, -30), "Ok");
    // The save prompt's Ok goes on to accept; its Cancel, like the load prompt's only button,
    // returns to the dialog.
    ok->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&CommonFileDialog::accept, this));
    CEGUI::Window* cancel = button(promptSave_, "CancelButton", CEGUI::UDim(0.5f, 5), CEGUI::UDim(1, -30), "Cancel");
    cancel->subscribeEvent(CEGUI::PushButton::EventClicked,
                           CEGUI::Event::Subscriber(&CommonFileDialog::returnToDialog, this));
}

void CommonFileDialog::fillDrives() {
    // The drive list is kept in drives_ as well as filling the combobox, in the order the platform
    // gives it.
    drives_ = platform::logicalDrives();
    for (const std::string& drive : drives_) {
        auto* item = new CEGUI::ListboxTextItem(drive);
        item->setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
        driveBox_->addItem(item);
    }
    // Shows the current drive as the box's text without selecting any item.
    driveBox_->setText(currentDrive());
}

void CommonFileDialog::subscribe() {
    using CEGUI::Event;
    frame_->subscribeEvent(CEGUI::FrameWindow::EventCloseClicked, Event::Subscriber(&CommonFileDialog::onCloseClicked, this));
    // Acts only on a choice accepted from the drop-down list, which the read-only box makes the
    // only way to change the drive.
    driveBox_->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted,
                              Event::Subscriber(&CommonFileDialog::onDriveChosen, this));
    filterBox_->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted,
                               Event::Subscriber(&CommonFileDialog::onFilterChosen, this));
    // Single and double clicks on an entry go to separate handlers.
    listbox_->subscribeEvent(CEGUI::Window::EventMouseClick, Event::Subscriber(&CommonFileDialog::onEntryClicked, this));
    listbox_->subscribeEvent(CEGUI::Window::EventMouseDoubleClick,
                             Event::Subscriber(&CommonFileDialog::onEntryDoubleClicked, this));
    okButton_->subscribeEvent(CEGUI::PushButton::EventClicked, Event::Subscriber(&CommonFileDialog::onOk, this));
    cancelButton_->subscribeEvent(CEGUI::PushButton::EventClicked, Event::Subscriber(&CommonFileDialog::onCancel, this));
    // The dialog also reacts to the GUI's mode changes.
    PaceNoteUiManager::getInstance().subscribeEvent(PaceNoteUiManager::EventModeChanged,
                                                    Event::Subscriber(&CommonFileDialog::onModeChanged, this));
}

}  // namespace rbr::ui::cegui
