/*
 * A single message box, built on the first getInstance call, made of a frame centred on the
 * screen, a word-wrapped text and an Ok button. Whether it is on screen follows the UI manager's
 * mode bits: show sets ModeMessageBox, Ok clears it, and onModeChanged, which is subscribed to the
 * manager's mode-change event, shows or hides the frame and makes it modal to match. show and onOk
 * never set the frame's visibility themselves.
 */
#include "ui/cegui/widgets/MessageBoxWindow.h"

#include <CEGUI/CEGUI.h>

#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {

MessageBoxWindow& MessageBoxWindow::getInstance() {
    static MessageBoxWindow instance;
    return instance;
}

MessageBoxWindow::MessageBoxWindow() {
    auto& windows = CEGUI::WindowManager::getSingleton();
    PaceNoteUiManager& manager = PaceNoteUiManager::getInstance();

    frame_ = static_cast<CEGUI::FrameWindow*>(windows.createWindow("TaharezLook/FrameWindow", "MessageBox"));
    // The offsets are half of the 300 by 170 size, so the frame's middle sits on the parent's
    // middle; on a 1920-pixel-wide parent, x = 960 - 150 = 810.
    frame_->setPosition(CEGUI::UVector2(CEGUI::UDim(0.5f, -150), CEGUI::UDim(0.5f, -85)));
    frame_->setSize(CEGUI::USize(CEGUI::UDim(0, 300), CEGUI::UDim(0, 170)));
    frame_->setProperty("AlwaysOnTop", "true");
    frame_->setProperty("SizingEnabled", "false");
    frame_->setProperty("CloseButtonEnabled", "false");
    // Only onModeChanged shows it, once the mode bit is set.
    frame_->hide();
    manager.rootWindow()->addChild(frame_);

    text_ = windows.createWindow("TaharezLook/StaticText");
    text_->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 5), CEGUI::UDim(0, 5)));
    // 5 px of margin on each side, and 40 px kept free at the bottom for the 25-px button.
    text_->setSize(CEGUI::USize(CEGUI::UDim(1, -10), CEGUI::UDim(1, -40)));
    text_->setProperty("FrameEnabled", "false");
    text_->setProperty("BackgroundEnabled", "false");
    text_->setProperty("HorzFormatting", "WordWrapLeftAligned");
    frame_->addChild(text_);

    button_ = windows.createWindow("TaharezLook/Button");
    // -62.5 is half the 125-px width, which centres the button; its top sits 30 px above the
    // frame's bottom.
    button_->setPosition(CEGUI::UVector2(CEGUI::UDim(0.5f, -62.5f), CEGUI::UDim(1, -30)));
    button_->setSize(CEGUI::USize(CEGUI::UDim(0, 125), CEGUI::UDim(0, 25)));
    button_->setText(utf8(mainText("Ok")));
    button_->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&MessageBoxWindow::onOk, this));
    frame_->addChild(button_);

    manager.subscribeEvent(PaceNoteUiManager::EventModeChanged,
                           CEGUI::Event::Subscriber(&MessageBoxWindow::onModeChanged, this));
}

void MessageBoxWindow::show(const std::string& text, const std::string& title) {
    frame_->setText(utf8(title));
    text_->setText(utf8(text));
    // Title and text are written first, so they are in place when the mode change makes the frame
    // visible.
    PaceNoteUiManager::getInstance().enableModes(ModeMessageBox);
}

bool MessageBoxWindow::onModeChanged(const CEGUI::EventArgs&) {
    const bool shown = (PaceNoteUiManager::getInstance().modes() & ModeMessageBox) != 0;
    frame_->setVisible(shown);
    // While shown, input goes only to the box, and clearing the bit releases it again.
    frame_->setModalState(shown);
    return true;
}

bool MessageBoxWindow::onOk(const CEGUI::EventArgs&) {
    PaceNoteUiManager::getInstance().disableModes(ModeMessageBox);
    return true;
}

}  // namespace rbr::ui::cegui
