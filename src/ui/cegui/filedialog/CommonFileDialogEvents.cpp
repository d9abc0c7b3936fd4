// The file dialog's behaviour: showing a request, the listing, the folders and the prompts.
#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cctype>

#include "platform/Drives.h"
#include "platform/FileNames.h"
#include "platform/FileFind.h"
#include "ui/cegui/filedialog/CommonFileDialog.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {

using pacenotes::FileDialogResult;

namespace {

// The file name box keeps at most this many names in its history.
constexpr size_t kHistorySize = 12;

// Takes the bytes of a CEGUI string through c_str, so the std::string holds its UTF-8 form.
std::string plain(const CEGUI::String& s) { return std::string(s.c_str()); }

CEGUI::ListboxTextItem* textItem(const std::string& s) {
    auto* item = new CEGUI::ListboxTextItem(utf8(s));
    // The selection brush is what makes a selected row visible in the list and the combo boxes.
    item->setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
    return item;
}

std::string upper(std::string s) {
    // Goes through unsigned char so bytes above 127 never reach toupper as negative values. It is
    // used to build the drive keys of folders_, so "c:" and "C:" share one entry.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Every name of a folder (with "." and ".." where the system lists them); none when it cannot be read.
template <class Visit>
void forEachEntry(const std::string& folder, Visit visit) {
    platform::FindEntry entry;
    int error = 0;
    // Lists every entry of the folder through the pattern folder + "\*". The handle is closed only
    // after a successful findFirst, so an unreadable folder visits nothing.
    platform::FindSearch* search = platform::findFirst((folder + "\\*").c_str(), entry, error);
    if (!search) return;
    do visit(entry);
    while (platform::findNext(search, entry));
    platform::findClose(search);
}

}  // namespace

std::string CommonFileDialog::currentDrive() const {
    // With no drive selected, the working folder's first two characters are used, e.g. "C:\Games"
    // gives "C:".
    if (const CEGUI::ListboxItem* item = driveBox_->getSelectedItem()) return plain(item->getText());
    return platform::workingFolder().substr(0, 2);
}

// Folders are cached per upper-case drive, so each drive remembers where the user last was. A
// drive is first set to the working folder when the working folder lies on it, otherwise to the
// bare drive such as "D:". relative starts empty. std::map entries stay put, so the returned
// reference remains valid across later insertions.
const CommonFileDialog::Folder& CommonFileDialog::currentFolder() {
    const std::string drive = currentDrive();
    auto it = folders_.find(upper(drive));
    if (it != folders_.end()) return it->second;
    const std::string working = platform::workingFolder();
    Folder folder;
    folder.absolute = equalsNoCase(working.substr(0, 2), drive) ? working : drive;
    return folders_.emplace(upper(drive), folder).first->second;
}

const FilterEntry* CommonFileDialog::currentFilter() const {
    // Null when the request carried no filter, which makes the listing show folders only.
    if (filters_.empty()) return nullptr;
    if (const CEGUI::ListboxItem* item = filterBox_->getSelectedItem()) {
        const size_t index = filterBox_->getItemIndex(item);
        if (index < filters_.size()) return &filters_[index];
    }
    // With nothing selected, the box's text is matched against the descriptions. If nothing
    // matches, the first entry is used.
    const std::string shown = plain(filterBox_->getText());
    for (const FilterEntry& entry : filters_)
        if (equalsNoCase(entry.description, shown)) return &entry;
    return &filters_.front();
}

void CommonFileDialog::show(const pacenotes::FileDialogRequest& request) {
    // The filters must be rebuilt before refreshListing, because the listing filters through
    // currentFilter.
    request_ = request;
    filters_ = parseFilter(request.filter);
    if (!filters_.empty()) {
        filterBox_->resetList();
        const FilterEntry* preselected = nullptr;
        for (const FilterEntry& entry : filters_) {
            filterBox_->addItem(textItem(entry.description));
            // The first entry whose pattern matches the requested default wins.
            if (!preselected && equalsNoCase(entry.pattern, request.defaultPattern)) preselected = &entry;
        }
        // With no match, the current selection or text is kept, or the first entry is used.
        if (!preselected) preselected = currentFilter();
        filterBox_->setText(utf8(preselected->description));
    }
    // Without a filter entry the listing shows folders only.
    refreshListing();

    // An empty title falls back to the localized text for the mode.
    const std::string title = !request.title.empty() ? request.title : mainText(request.load ? "Load" : "SaveAs");
    CEGUI::FrameWindow* prompt = request.load ? promptLoad_ : promptSave_;
    frame_->setText(utf8(title));
    prompt->setText(utf8(title));
    // Prompt text is set here only when the request asks for prompts. onOk later rewrites the save
    // prompt to name the file.
    if (request.prompt) {
        const std::string promptText = !request.promptText.empty() ? request.promptText
                                       : mainText(request.load ? "CannotFindRequestedFile" : "FileAlreadyExistsReplace");
        (request.load ? promptLoadText_ : promptSaveText_)->setText(utf8(promptText));
    }
    fileBox_->setText(utf8(request.fileName));
    // Setting the mode bit comes last, after every control has been filled.
    PaceNoteUiManager::getInstance().enableModes(ModeFileDialog);
}

void CommonFileDialog::refreshListing() {
    listbox_->resetList();
    // The shown-to-disk name map is rebuilt along with the listing, so it only ever describes the
    // folder on screen.
    realNames_.clear();
    const FilterEntry* filter = currentFilter();
    forEachEntry(currentFolder().absolute, [&](const platform::FindEntry& entry) {
        const std::string name = platform::displayName(entry.name);
        if (name != entry.name) realNames_[name] = entry.name;
        // Folders are wrapped as "<name>", which is how the click handlers tell them apart from
        // files.
        const std::string shown = entry.directory ? "<" + name + ">" : name;
        if (isListed(shown, filter)) listbox_->addItem(textItem(shown));
    });
}

std::string CommonFileDialog::realName(const std::string& shown) const {
    auto found = realNames_.find(shown);
    // Names that show unchanged have no map entry and are returned as they are.
    return found == realNames_.end() ? shown : found->second;
}

bool CommonFileDialog::fileExists() {
    // The folder is scanned rather than the path queried, so the match ignores case and skips
    // folders of the same name.
    const std::string name = realName(plain(fileBox_->getText()));
    bool found = false;
    forEachEntry(currentFolder().absolute, [&](const platform::FindEntry& entry) {
        found = found || (!entry.directory && equalsNoCase(entry.name, name));
    });
    return found;
}

void CommonFileDialog::setControlsEnabled(bool enabled) {
    // Used to lock the dialog while a prompt is open and to unlock it again.
    for (CEGUI::Window* w : std::initializer_list<CEGUI::Window*>{driveBox_, filterBox_, fileBox_, listbox_, okButton_,
                                                                    cancelButton_})
        w->setEnabled(enabled);
}

bool CommonFileDialog::onModeChanged(const CEGUI::EventArgs&) {
    if (PaceNoteUiManager::getInstance().modes() & ModeFileDialog) {
        frame_->show();
        frame_->enable();
        frame_->activate();
        setControlsEnabled(true);
    } else {
        // When the bit is cleared from outside, the result is set to Closed before the frame is
        // hidden.
        resetResult(FileDialogResult::Closed);
        close();
    }
    return true;
}

bool CommonFileDialog::onDriveChosen(const CEGUI::EventArgs&) {
    refreshListing();
    return true;
}

bool CommonFileDialog::onFilterChosen(const CEGUI::EventArgs&) {
    refreshListing();
    // In save mode, picking a filter also rewrites the typed name's extension, e.g. "notes.tsv"
    // with "*.ini" becomes "notes.ini".
    if (!request_.load)
        if (const FilterEntry* filter = currentFilter())
            fileBox_->setText(utf8(withPatternExtension(plain(fileBox_->getText()), filter->pattern)));
    return true;
}

bool CommonFileDialog::onEntryClicked(const CEGUI::EventArgs&) {
    const CEGUI::ListboxItem* item = listbox_->getFirstSelectedItem();
    // Folder entries begin with '<' and never become the file name.
    if (item && !item->getText().empty() && item->getText()[0] != '<') fileBox_->setText(item->getText());
    return true;
}

bool CommonFileDialog::onEntryDoubleClicked(const CEGUI::EventArgs&) {
    const CEGUI::ListboxItem* item = listbox_->getFirstSelectedItem();
    const std::string shown = item ? plain(item->getText()) : std::string();
    // Only a bracketed folder entry such as "<Notes>" is entered. Anything shorter or unbracketed
    // is ignored.
    if (shown.size() < 2 || shown.front() != '<') return true;
    // Strips the brackets and maps the shown name back to its name on disk.
    const std::string name = realName(shown.substr(1, shown.size() - 2));
    const std::string drive = currentDrive();
    // Changes the cached entry for this drive in place, so the new folder is remembered for the
    // drive.
    Folder& folder = const_cast<Folder&>(currentFolder());
    // ".." cuts at the last '\', "." returns to the drive itself, and any other name is appended.
    if (name == "..") folder.absolute = parentFolder(folder.absolute);
    else if (name == ".") folder.absolute = drive;
    else folder.absolute += "\\" + name;
    const std::string working = platform::workingFolder();
    // The relative form is only recomputed while the drive is the working folder's drive.
    // Otherwise it keeps its earlier value.
    if (equalsNoCase(working.substr(0, 2), drive)) folder.relative = relativeFolder(working, folder.absolute);
    refreshListing();
    return true;
}

void CommonFileDialog::showPrompt(CEGUI::FrameWindow* prompt) {
    // The dialog's controls are disabled so that only the prompt can be used until returnToDialog
    // or close runs.
    setControlsEnabled(false);
    prompt->enable();
    prompt->show();
    // Every prompt is shown at a fixed 300 x 150 pixels.
    prompt->setSize(CEGUI::USize(CEGUI::UDim(0, 300), CEGUI::UDim(0, 150)));
    prompt->activate();
}

bool CommonFileDialog::onOk(const CEGUI::EventArgs& args) {
    // No name names no file: OK waits for one.
    if (plain(fileBox_->getText()).find_first_not_of(" \t") == std::string::npos) return true;
    // Without prompts, OK accepts at once, whether or not the file exists.
    if (request_.prompt) {
        const bool exists = fileExists();
        if (request_.load && !exists) {
            showPrompt(promptLoad_);
            return true;
        }
        if (!request_.load && exists) {
            // The question names the file it would replace.
            const std::string question =
                !request_.promptText.empty() ? request_.promptText : mainText("FileAlreadyExistsReplace");
            // The file name goes on its own line below the question.
            promptSaveText_->setText(utf8(question + "\n" + plain(fileBox_->getText())));
            showPrompt(promptSave_);
            return true;
        }
    }
    return accept(args);
}

bool CommonFileDialog::returnToDialog(const CEGUI::EventArgs&) {
    // Both prompts are hidden, so this works whichever one was shown.
    for (CEGUI::FrameWindow* prompt : {promptLoad_, promptSave_}) {
        prompt->hide();
        prompt->disable();
    }
    setControlsEnabled(true);
    return true;
}

void CommonFileDialog::resetResult(uint8_t status) {
    // Starts from a default result so that no field from an earlier call survives. Only the
    // accepted path fills in the file fields.
    result_ = FileDialogResult{};
    result_.type = request_.type;
    result_.drive = currentDrive();
    result_.load = request_.load;
    result_.status = status;
}

bool CommonFileDialog::accept(const CEGUI::EventArgs&) {
    resetResult(FileDialogResult::Accepted);
    const Folder& folder = currentFolder();
    const std::string name = plain(fileBox_->getText());
    // The path uses the name on disk, not the shown name, so a name that is not UTF-8 still
    // reaches the right file.
    result_.fullPath = folder.absolute + "\\" + realName(name);
    result_.folder = folder.absolute;
    result_.relativeFolder = folder.relative;
    result_.fileName = realName(name);
    // For a save, this tells the caller whether the file would be overwritten.
    result_.fileExists = fileExists();

    // The history: the newest name on top, each name once, at most twelve.
    for (size_t i = 0; i < fileBox_->getItemCount(); ++i) {
        // A name that is already in the history, ignoring case, is removed so it appears only
        // once, at the top.
        if (!equalsNoCase(plain(fileBox_->getListboxItemFromIndex(i)->getText()), name)) continue;
        fileBox_->removeItem(fileBox_->getListboxItemFromIndex(i));
        break;
    }
    fileBox_->insertItem(textItem(name), nullptr);  // null: at the start
    // Drops the oldest entries from the end until twelve are left.
    while (fileBox_->getItemCount() > kHistorySize)
        fileBox_->removeItem(fileBox_->getListboxItemFromIndex(fileBox_->getItemCount() - 1));
    // The text is set again after the history changes, so the box still shows the accepted name.
    fileBox_->setText(utf8(name));
    close();
    return true;
}

bool CommonFileDialog::onCancel(const CEGUI::EventArgs&) {
    // Cancel reports Cancelled, while the frame's close button reports Closed.
    resetResult(FileDialogResult::Cancelled);
    close();
    return true;
}

bool CommonFileDialog::onCloseClicked(const CEGUI::EventArgs&) {
    resetResult(FileDialogResult::Closed);
    close();
    return true;
}

void CommonFileDialog::close() {
    // The prompts are hidden and the controls re-enabled here so the next show starts unlocked.
    for (CEGUI::FrameWindow* prompt : {promptLoad_, promptSave_}) {
        prompt->hide();
        prompt->disable();
    }
    setControlsEnabled(true);
    frame_->disable();
    // Hiding fires "Hidden": the caller reads the result there.
    frame_->hide();
}

}  // namespace rbr::ui::cegui
