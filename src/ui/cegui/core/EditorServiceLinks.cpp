/*
 * Wires the running GUI to the editor service. The message reporter is switched to one that both
 * prints and opens the message box, and file requests go to the file dialog. Two mode-changed
 * handlers copy the pace-note and camera-editor bits into their managers' active flags.
 * disconnectEditorService undoes the reporter and the dialog link after a failed start.
 */
#include "ui/cegui/core/EditorServiceLinks.h"

#include <CEGUI/Event.h>

#include "camera/CameraManager.h"
#include "core/MessageReporter.h"
#include "editor/FileDialog.h"
#include "editor/PaceNoteManager.h"
#include "ui/cegui/filedialog/FileDialogLink.h"
#include "ui/cegui/widgets/MessageBoxWindow.h"
#include "ui/cegui/pacenotes/PaceNoteListWindow.h"
#include "ui/cegui/pacenotes/PaceNotePropertiesWindow.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace rbr::ui::cegui {

namespace {

// The message box shows the message; the printed line stays for whoever reads the output (the
// simulator's scripts).
class MessageBoxReporter : public rbr::MessageReporter {
public:
    void show(const std::string& title, const std::string& text) override {
        rbr::printingReporter().show(title, text);
        MessageBoxWindow::getInstance().show(text, title);
    }
};

bool mirrorEditorMode(const CEGUI::EventArgs&) {
    const bool on = (PaceNoteUiManager::getInstance().modes() & ModePaceNoteEditor) != 0;
    pacenotes::PaceNoteManager::getInstance().setActive(on);
    return true;
}

// The camera model hears of every mode change, also of other windows' bits.
bool mirrorCameraMode(const CEGUI::EventArgs&) {
    const bool on = (PaceNoteUiManager::getInstance().modes() & ModeCameraEditor) != 0;
    rbr::config::camera::CameraManager::getInstance().setActive(on);
    return true;
}

}  // namespace

void connectEditorService(PaceNoteUiManager& manager) {
    // Static, because only the reporter's address is stored and it must outlive this call.
    static MessageBoxReporter reporter;
    rbr::setMessageReporter(&reporter);
    connectFileDialog();
    manager.subscribeEvent(PaceNoteUiManager::EventModeChanged, CEGUI::Event::Subscriber(&mirrorEditorMode));
    // The pace-note windows are created here, before the manager counts as running.
    PaceNoteListWindow::getInstance();
    PaceNotePropertiesWindow::getInstance();
    manager.subscribeEvent(PaceNoteUiManager::EventModeChanged, CEGUI::Event::Subscriber(&mirrorCameraMode));
}

void disconnectEditorService() {
    rbr::setMessageReporter(nullptr);
    // The mode subscriptions can stay, since setModes ignores every change while the manager is
    // not running.
    pacenotes::FileDialogChannel::instance().setDialog(nullptr);
}

}  // namespace rbr::ui::cegui
