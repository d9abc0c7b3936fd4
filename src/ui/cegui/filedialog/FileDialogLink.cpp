#include "ui/cegui/filedialog/FileDialogLink.h"

#include <CEGUI/CEGUI.h>

#include "editor/FileDialog.h"
#include "ui/cegui/filedialog/CommonFileDialog.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace rbr::ui::cegui {

namespace {

using pacenotes::FileDialogChannel;

// A request closes the editor and opens the dialog. The dialog's frame hidden while its mode bit is
// still set means the dialog closed itself (OK, Cancel, its close button): its result goes to the
// channel, then the bit is cleared. A bit cleared from outside closes it without a result.
class GuiFileDialog : public pacenotes::FileDialog {
public:
    void show(const pacenotes::FileDialogRequest& request) override {
        CommonFileDialog& dialog = CommonFileDialog::getInstance();
        if (!subscribed_) {
            dialog.frame()->subscribeEvent(CEGUI::Window::EventHidden,
                                           CEGUI::Event::Subscriber(&GuiFileDialog::onHidden, this));
            subscribed_ = true;
        }
        PaceNoteUiManager::getInstance().disableModes(ModePaceNoteEditor);
        dialog.show(request);
    }

private:
    bool onHidden(const CEGUI::EventArgs&) {
        PaceNoteUiManager& ui = PaceNoteUiManager::getInstance();
        if (!(ui.modes() & ModeFileDialog)) return true;
        const pacenotes::FileDialogResult result = CommonFileDialog::getInstance().result();
        // Cleared first, so that a message box about the file opens over a closed dialog.
        ui.disableModes(ModeFileDialog);
        FileDialogChannel::instance().deliver(result);
        return true;
    }

    bool subscribed_ = false;
};

}  // namespace

void connectFileDialog() {
    static GuiFileDialog dialog;
    FileDialogChannel::instance().setDialog(&dialog);
}

}  // namespace rbr::ui::cegui
