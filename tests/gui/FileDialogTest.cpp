// The file dialog on the null renderer, opened through the editor service's channel as the pace-note
// manager opens it, in a folder of its own: the listing under the filter, folder changes, the prompts
// before loading a missing file and replacing an existing one, cancel and close, the name history.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GuiEnvironment.h"
#include "editor/FileDialog.h"
#include "platform/Drives.h"
#include "ui/cegui/filedialog/CommonFileDialog.h"
#include "ui/cegui/filedialog/FileDialogPaths.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace guitest {
namespace {

namespace fs = std::filesystem;
using rbr::pacenotes::FileDialogChannel;
using rbr::pacenotes::FileDialogRequest;
using rbr::pacenotes::FileDialogResult;
using namespace rbr::ui::cegui;

// A filter is a description and a pattern, each followed by a bar, so the trailing TSV pair
// without its final bar produces no entry.
TEST(FileDialogPaths, FilterListingAndFolderRules) {
    const auto entries = parseFilter("BTB (*.ini)|*.ini|TSV (*.tsv)|*.tsv");
    ASSERT_EQ(entries.size(), 1u) << "the pattern without its closing bar is dropped";
    EXPECT_EQ(entries[0].description, "BTB (*.ini)");
    EXPECT_EQ(entries[0].pattern, "*.ini");
    EXPECT_TRUE(parseFilter("").empty());

    const FilterEntry ini{"", "*.ini"}, all{"", "*.*"};
    // The cases show these rules: patterns match ignoring case, the extension must come last
    // ("x.ini.bak" fails), folder entries in angle brackets pass the *.ini filter, with no filter
    // "<..>" passes and a file does not, and "*.*" also lists a name with no dot.
    struct Listed {
        const char* shown;
        const FilterEntry* filter;
        bool listed;
    } listed[] = {{"Notes.INI", &ini, true},  {"notes", &ini, false}, {"x.ini.bak", &ini, false},
                  {"<Sub>", &ini, true},      {"<..>", nullptr, true}, {"notes.ini", nullptr, false},
                  {"notes", &all, true}};
    for (const Listed& c : listed) EXPECT_EQ(isListed(c.shown, c.filter), c.listed) << c.shown;

    // A folder equal to the working folder gives an empty path, a child gives its name and a
    // parent gives "..". Drive and folder names compare ignoring case, the bare drive two levels
    // up gives "..\\..", and another drive gives an empty path.
    struct Relative {
        const char* working;
        const char* folder;
        const char* relative;
    } relative[] = {{"C:\\Games\\Rbr", "C:\\Games\\Rbr", ""},
                    {"C:\\Games\\Rbr", "C:\\Games\\Rbr\\Notes", "Notes"},
                    {"C:\\Games\\Rbr", "C:\\Games", ".."},
                    {"C:\\Games\\Rbr", "c:\\games\\Other\\x", "..\\Other\\x"},
                    {"C:\\Games\\Rbr", "C:", "..\\.."},
                    {"C:\\Games\\Rbr", "D:\\Games", ""}};
    for (const Relative& c : relative) EXPECT_EQ(relativeFolder(c.working, c.folder), c.relative) << c.folder;

    // A drive with no folder is its own parent, and withPatternExtension adds the pattern's
    // extension or replaces the existing one.
    EXPECT_EQ(parentFolder("D:\\Games"), "D:");
    EXPECT_EQ(parentFolder("D:"), "D:");
    EXPECT_EQ(withPatternExtension("notes", "*.ini"), "notes.ini");
    EXPECT_EQ(withPatternExtension("notes.tsv", "*.ini"), "notes.ini");
}

class FileDialogTest : public ::testing::Test {
protected:
    // Of the three files only Notes.INI matches the *.ini filter that open() uses, so the listings
    // expect only that file.
    static void SetUpTestSuite() {
        // The dialog keeps its folder per drive for the whole process: one folder for every test here.
        folder() = fs::path(gameFolder()) / "Choose";
        fs::create_directories(folder() / "Sub");
        for (const char* name : {"Notes.INI", "notes", "other.tsv"}) std::ofstream(folder() / name) << "x";
    }
    // Changing into the shared folder makes it the working folder the dialog starts in, and the
    // subscription collects every result the channel delivers.
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(folder());
        subscription_ = FileDialogChannel::instance().subscribe([this](const FileDialogResult& r) { results.push_back(r); });
    }
    // Unsubscribing comes first, so closing a dialog left open cannot add to this test's results;
    // the mode is cleared so no dialog carries over into the next test.
    void TearDown() override {
        FileDialogChannel::instance().unsubscribe(subscription_);
        PaceNoteUiManager::getInstance().disableModes(ModeFileDialog);
        fs::current_path(previous_);
    }
    // A function-local static, so the path set once in SetUpTestSuite can be read by the static
    // helpers.
    static fs::path& folder() {
        static fs::path path;
        return path;
    }
    static CommonFileDialog& dialog() { return CommonFileDialog::getInstance(); }
    static CEGUI::Window* child(const char* path) { return dialog().frame()->getChild(path); }
    // An empty path reads the frame's own text, which is its title.
    static std::string text(const char* path) { return (*path ? child(path) : dialog().frame())->getText().c_str(); }
    // Fires the button's Clicked event directly, which reaches the same handler a mouse click
    // would.
    static void press(const char* path) {
        CEGUI::WindowEventArgs args(child(path));
        child(path)->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
    }
    // Because this helper returns void, a failed ASSERT ends only the helper and not the calling
    // test.
    static void open(bool load) {
        FileDialogRequest request;
        request.type = 1;
        request.load = load;
        request.filter = "BTB (*.ini)|*.ini|";
        request.defaultPattern = "*.ini";
        ASSERT_TRUE(FileDialogChannel::instance().open(request));
    }
    static std::vector<std::string> listing() {
        auto* list = static_cast<CEGUI::Listbox*>(child("Listbox"));
        std::vector<std::string> names;
        for (size_t i = 0; i < list->getItemCount(); ++i) names.push_back(list->getListboxItemFromIndex(i)->getText().c_str());
        return names;
    }
    // Selects the entry alone, then sends a left double click (clickCount 2) to the list, as
    // opening a folder with the mouse would; an entry missing from the list fails the helper.
    static void doubleClick(const std::string& entry) {
        auto* list = static_cast<CEGUI::Listbox*>(child("Listbox"));
        list->clearAllSelections();
        CEGUI::ListboxItem* item = list->findItemWithText(entry, nullptr);
        ASSERT_NE(item, nullptr) << entry;
        list->setItemSelectState(item, true);
        CEGUI::MouseEventArgs args(list);
        args.button = CEGUI::LeftButton;
        args.clickCount = 2;
        list->fireEvent(CEGUI::Window::EventMouseDoubleClick, args, CEGUI::Window::EventNamespace);
    }
    // Setting the combobox text has the same effect as typing the name.
    static void type(const std::string& name) { child("FileCombobox")->setText(name); }
    // Because SetUp changed into the shared folder, this returns that folder, with backslash
    // separators as the expected paths show.
    static std::string working() { return rbr::platform::workingFolder(); }

    std::vector<FileDialogResult> results;
    fs::path previous_;
    int subscription_ = 0;
};

// Opening the dialog replaces the editor mode, so modes() equals ModeFileDialog alone. The drive
// box shows the first two characters (letter and colon), and the list shows the parent, current
// and sub folders before the matching files. Moving between folders delivers no result.
TEST_F(FileDialogTest, ARequestClosesTheEditorAndListsTheWorkingFolderUnderTheFilter) {
    PaceNoteUiManager::getInstance().enableModes(ModePaceNoteEditor);
    open(false);
    EXPECT_EQ(PaceNoteUiManager::getInstance().modes(), uint32_t(ModeFileDialog));
    EXPECT_TRUE(dialog().frame()->isEffectiveVisible());
    EXPECT_EQ(text(""), "Save as");
    EXPECT_EQ(text("ExtensionCombobox"), "BTB (*.ini)");
    EXPECT_EQ(text("DriveCombobox"), working().substr(0, 2));
    EXPECT_EQ(listing(), (std::vector<std::string>{"<..>", "<.>", "<Sub>", "Notes.INI"}));

    doubleClick("<Sub>");
    EXPECT_EQ(dialog().currentFolder().absolute, working() + "\\Sub");
    EXPECT_EQ(dialog().currentFolder().relative, "Sub");
    EXPECT_EQ(listing(), (std::vector<std::string>{"<..>", "<.>"}));
    doubleClick("<..>");
    EXPECT_EQ(dialog().currentFolder().absolute, working());
    EXPECT_EQ(dialog().currentFolder().relative, "");
    EXPECT_TRUE(results.empty());
}

// After the prompt's Cancel, a second OK asks again and the prompt's OK delivers the result.
// fileName and fullPath keep the name as typed, "notes.ini", not the disk's "Notes.INI". The
// dialog then hides and its mode bit is cleared.
TEST_F(FileDialogTest, SavingOverAnExistingFileAsksFirstAndItsCancelReturnsToTheDialog) {
    open(false);
    type("notes.ini");
    press("OkButton");
    ASSERT_TRUE(child("PromptSave")->isEffectiveVisible()) << "an existing name, compared ignoring case";
    EXPECT_EQ(text("PromptSave/Text"), "The file already exists. Replace it?\nnotes.ini") << "names the file";
    EXPECT_TRUE(child("Listbox")->isDisabled());
    press("PromptSave/CancelButton");
    EXPECT_FALSE(child("PromptSave")->isEffectiveVisible());
    EXPECT_FALSE(child("OkButton")->isDisabled());
    EXPECT_TRUE(results.empty()) << "nothing chosen yet";

    press("OkButton");
    press("PromptSave/OkButton");
    ASSERT_EQ(results.size(), 1u);
    const FileDialogResult& r = results[0];
    EXPECT_EQ(r.status, FileDialogResult::Accepted);
    EXPECT_TRUE(r.fileExists);
    EXPECT_FALSE(r.load);
    EXPECT_EQ(r.type, 1);
    EXPECT_EQ(r.fullPath, working() + "\\notes.ini");
    EXPECT_EQ(r.folder, working());
    EXPECT_EQ(r.fileName, "notes.ini");
    EXPECT_FALSE(dialog().frame()->isEffectiveVisible());
    EXPECT_EQ(PaceNoteUiManager::getInstance().modes() & ModeFileDialog, 0u);

    open(false);
    type("new.ini");
    press("OkButton");
    ASSERT_EQ(results.size(), 2u) << "a new name needs no question";
    EXPECT_FALSE(results[1].fileExists);
}

// In load mode a missing name only shows the prompt, whose OK returns to the dialog with nothing
// delivered. Cancel delivers a Cancelled result with an empty path. Closing the dialog by clearing
// its mode sets its result to Closed but calls no subscriber.
TEST_F(FileDialogTest, LoadingAMissingFileOnlyReturnsToTheDialogAndCancelAndCloseReport) {
    open(true);
    EXPECT_EQ(text(""), "Load");
    type("missing.ini");
    press("OkButton");
    ASSERT_TRUE(child("PromptLoad")->isEffectiveVisible());
    EXPECT_EQ(text("PromptLoad/Text"), "Cannot find the requested file");
    press("PromptLoad/OkButton");
    EXPECT_FALSE(child("PromptLoad")->isEffectiveVisible());
    EXPECT_TRUE(dialog().frame()->isEffectiveVisible());
    EXPECT_TRUE(results.empty());

    press("CancelButton");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, FileDialogResult::Cancelled);
    EXPECT_TRUE(results[0].fullPath.empty());

    open(true);
    PaceNoteUiManager::getInstance().disableModes(ModeFileDialog);
    EXPECT_FALSE(dialog().frame()->isEffectiveVisible());
    EXPECT_EQ(dialog().result().status, FileDialogResult::Closed);
    EXPECT_EQ(results.size(), 1u) << "a dialog closed from outside hands nothing over";
}

// Choosing 13 new names leaves 12 in the history: h1 is dropped, h13 is at index 0 and h2 at index
// 11. Choosing h5 again keeps the count at 12.
TEST_F(FileDialogTest, TheNameHistoryKeepsTheNewestTwelveOnTop) {
    for (int i = 1; i <= 13; ++i) {
        open(false);
        type("h" + std::to_string(i) + ".ini");
        press("OkButton");
    }
    auto* box = static_cast<CEGUI::Combobox*>(child("FileCombobox"));
    ASSERT_EQ(box->getItemCount(), 12u);
    EXPECT_STREQ(box->getListboxItemFromIndex(0)->getText().c_str(), "h13.ini");
    EXPECT_STREQ(box->getListboxItemFromIndex(11)->getText().c_str(), "h2.ini");
    open(false);
    type("h5.ini");
    press("OkButton");
    EXPECT_EQ(box->getItemCount(), 12u) << "a name chosen again moves to the top";
    EXPECT_STREQ(box->getListboxItemFromIndex(0)->getText().c_str(), "h5.ini");
    // The h names are removed from the shared folder so later listings in it are not affected.
    for (int i = 1; i <= 13; ++i) fs::remove(folder() / ("h" + std::to_string(i) + ".ini"));
}

// A name whose bytes are no UTF-8 (Latin-1 here) is listed readably and chosen by its bytes on disk.
TEST_F(FileDialogTest, ANameThatIsNoUtf8IsShownReadablyAndOpensByItsOwnBytes) {
    // The listed text differs from the bytes on disk, so getting the original Latin-1 bytes back
    // in fileName and fullPath shows that the entry maps back to its disk name.
    const std::string latin1 = "caf\xE9.ini";
    fs::create_directories(folder() / "Names");
    std::ofstream(folder() / "Names" / latin1) << "x";
    std::ofstream(folder() / "Names" / "\xD0\x96.ini") << "x";  // Cyrillic, valid UTF-8
    open(true);
    doubleClick("<Names>");
    EXPECT_EQ(listing(), (std::vector<std::string>{"<..>", "<.>", "caf\xEF\xBF\xBD.ini", "\xD0\x96.ini"}));
    auto* list = static_cast<CEGUI::Listbox*>(child("Listbox"));
    list->setItemSelectState(list->findItemWithText(reinterpret_cast<const CEGUI::utf8*>("caf\xEF\xBF\xBD.ini"), nullptr), true);
    CEGUI::MouseEventArgs args(list);
    args.button = CEGUI::LeftButton;
    // A single click on the selected entry, followed by OK, chooses it without typing its name.
    list->fireEvent(CEGUI::Window::EventMouseClick, args, CEGUI::Window::EventNamespace);
    press("OkButton");
    ASSERT_EQ(results.size(), 1u) << "the file exists: no question";
    EXPECT_TRUE(results[0].fileExists);
    EXPECT_EQ(results[0].fileName, latin1);
    EXPECT_EQ(results[0].fullPath, working() + "\\Names\\" + latin1);
    // Returns to the parent before Names is deleted, because the dialog keeps its folder for the
    // drive across tests.
    doubleClick("<..>");
    fs::remove_all(folder() / "Names");
}

}  // namespace
}  // namespace guitest
