#pragma once
// The in-game file chooser: drives, a filter, a file name with its history and the current folder's
// listing, in load or save-as mode. Open while the UI mode bit ModeFileDialog is set; when it closes
// its frame is hidden and the result stays for the caller to read. The editor's file-dialog channel
// reaches it through FileDialogLink.
#include <map>
#include <string>
#include <vector>

#include "editor/FileDialog.h"
#include "ui/cegui/filedialog/FileDialogPaths.h"

namespace CEGUI {
class Window;
class FrameWindow;
class Combobox;
class Listbox;
class EventArgs;
}  // namespace CEGUI

namespace rbr::ui::cegui {

class CommonFileDialog {
public:
    // Built on the first call; needs the running GUI.
    static CommonFileDialog& getInstance();

    void show(const pacenotes::FileDialogRequest& request);
    pacenotes::FileDialogResult result() const { return result_; }

    CEGUI::FrameWindow* frame() const { return frame_; }
    // The current drive ("C:") and its folder, as absolute and working-folder-relative path.
    std::string currentDrive() const;
    struct Folder {
        std::string absolute;
        std::string relative;
    };
    const Folder& currentFolder();

private:
    std::map<std::string, std::string> realNames_;  // shown name -> name on disk, where they differ
    CommonFileDialog();
    void buildTree();
    void buildPrompts();
    void subscribe();
    void fillDrives();
    const FilterEntry* currentFilter() const;
    void refreshListing();
    bool fileExists();
    // The name on disk of a listed name as shown (they differ where the bytes are no UTF-8).
    std::string realName(const std::string& shown) const;
    void setControlsEnabled(bool enabled);
    void showPrompt(CEGUI::FrameWindow* prompt);
    void close();
    void resetResult(uint8_t status);

    bool onModeChanged(const CEGUI::EventArgs& args);
    bool onDriveChosen(const CEGUI::EventArgs& args);
    bool onFilterChosen(const CEGUI::EventArgs& args);
    bool onEntryClicked(const CEGUI::EventArgs& args);
    bool onEntryDoubleClicked(const CEGUI::EventArgs& args);
    bool onOk(const CEGUI::EventArgs& args);
    bool onCancel(const CEGUI::EventArgs& args);
    bool onCloseClicked(const CEGUI::EventArgs& args);
    bool accept(const CEGUI::EventArgs& args);
    bool returnToDialog(const CEGUI::EventArgs& args);

    CEGUI::FrameWindow* frame_ = nullptr;
    CEGUI::Window* okButton_ = nullptr;
    CEGUI::Window* cancelButton_ = nullptr;
    CEGUI::Combobox* fileBox_ = nullptr;
    CEGUI::Combobox* driveBox_ = nullptr;
    CEGUI::Combobox* filterBox_ = nullptr;
    CEGUI::Listbox* listbox_ = nullptr;
    CEGUI::FrameWindow* promptLoad_ = nullptr;
    CEGUI::Window* promptLoadText_ = nullptr;
    CEGUI::FrameWindow* promptSave_ = nullptr;
    CEGUI::Window* promptSaveText_ = nullptr;

    std::vector<std::string> drives_;
    pacenotes::FileDialogRequest request_;
    std::vector<FilterEntry> filters_;
    pacenotes::FileDialogResult result_;
    std::map<std::string, Folder> folders_;  // by drive, upper case
};

}  // namespace rbr::ui::cegui
