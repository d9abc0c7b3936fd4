// BTB export and import and the TSV export through the editor's File menu and the file dialog, driven
// only through the host's input: clicks on the menu and the dialog, the file name typed. An existing
// file is replaced only after the question; cancelling leaves its bytes.
#include <gtest/gtest.h>

#include <sstream>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

const std::string kList = "paceNoteRoot/root/PaceNoteList";
const std::string kDialog = "paceNoteRoot/root/CommonFileDialog";

std::string clickOn(const GuiWindow& w) {
    return "click " + std::to_string(w.x + w.w / 2) + " " + std::to_string(w.y + w.h / 2) + "\nframes 1\n";
}

const GuiWindow* byText(const GuiTree& tree, const std::string& prefix, const std::string& text) {
    for (const auto& [path, w] : tree)
        if (path.rfind(prefix, 0) == 0 && w.text == text) return &w;
    return nullptr;
}

class FileDialog : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
        game.addStage(41, {{"START", 0}, {"FASTLEFT", 150}, {"EASYRIGHT", 300}, {"FINISH", 600}});
        // Where the editor's File menu, its items and the dialog's controls are: the layout is fixed,
        // so one run that opens each finds them for the others.
        auto r = game.run(kOpen + "echo == editor\ngui\n" + "click 1 1\n");
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        const GuiTree editor = guiTrees(r.out)["editor"];
        ASSERT_TRUE(editor.count(kList + "/clientWindow/menuBar/mnuFile")) << r.out;
        fileMenu = clickOn(editor.at(kList + "/clientWindow/menuBar/mnuFile"));
        r = game.run(kOpen + fileMenu + "echo == menu\ngui\n");
        const GuiTree menu = guiTrees(r.out)["menu"];
        for (const char* item : {"Save as BTB...", "Export as TSV...", "Read from BTB...", "Remove all pace notes"}) {
            const GuiWindow* w = byText(menu, kList + "/clientWindow/menuBar/mnuFile/", item);
            ASSERT_TRUE(w && w->visible) << item << "\n" << r.out;
            menuItem[item] = fileMenu + clickOn(*w);
        }
        r = game.run(kOpen + menuItem["Save as BTB..."] + "echo == dialog\ngui\n");
        dialog = guiTrees(r.out)["dialog"];
        ASSERT_TRUE(dialog.count(kDialog + "/FileCombobox/__auto_editbox__")) << r.out;
    }

    // Opens the dialog from the File menu, types the name into its name box and presses OK.
    std::string chooseFile(const char* item, const std::string& name) {
        return menuItem[item] + clickOn(dialog.at(kDialog + "/FileCombobox/__auto_editbox__")) + "type " + name +
               "\nframes 1\n" + clickOn(dialog.at(kDialog + "/OkButton"));
    }

    const std::string kOpen = "window\nload\nstage 41\nframes 1\ndblclick 500 400\nmove 505 400\nframes 1\n";
    GameFolder game;
    std::string fileMenu;
    std::map<std::string, std::string> menuItem;
    GuiTree dialog;
};

TEST_F(FileDialog, SaveAsBtbOpensTheDialogInPlaceOfTheEditor) {
    const GuiWindow& frame = dialog.at(kDialog);
    EXPECT_TRUE(frame.visible);
    EXPECT_EQ(frame.text, "Save as");
    EXPECT_EQ(dialog.at(kDialog + "/ExtensionCombobox").text, "BTB (*.ini)");
    EXPECT_FALSE(dialog.at(kList).visible) << "the editor closes while the dialog is open";
}

TEST_F(FileDialog, BtbExportAsksBeforeReplacingAndCancelLeavesTheFile) {
    auto r = game.run(kOpen + chooseFile("Save as BTB...", "notes.ini") + "echo == saved\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("[Korvane] Save BTB file: Pace notes saved as a BTB file"), std::string::npos) << r.out;
    const std::string exported = game.read("notes.ini");
    EXPECT_NE(exported.find("[P9]\ntype=4\ndistance=150\n"), std::string::npos) << exported;
    GuiTree saved = guiTrees(r.out)["saved"];
    EXPECT_FALSE(saved.at(kDialog).visible);
    EXPECT_TRUE(saved.at("paceNoteRoot/root/MessageBox").visible);

    // The same name again: the question comes; its Cancel and then the dialog's Cancel leave the file.
    game.write("notes.ini", "[kept]\n");
    const std::string again = kOpen + chooseFile("Save as BTB...", "notes.ini") + "echo == asked\ngui\n";
    r = game.run(again);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree asked = guiTrees(r.out)["asked"];
    ASSERT_TRUE(asked.at(kDialog + "/PromptSave").visible) << r.out;
    const std::string question = asked.at(kDialog + "/PromptSave/Text").text;
    EXPECT_NE(question.find("The file already exists. Replace it?"), std::string::npos) << question;
    EXPECT_NE(question.find("notes.ini"), std::string::npos) << "the question names the file: " << question;
    const GuiWindow& nameField = asked.at(kDialog + "/FileCombobox/__auto_editbox__");
    EXPECT_GE(asked.at(kDialog + "/PromptSave").y, nameField.y + nameField.h) << "the question leaves the name in view";
    EXPECT_FALSE(asked.at(kDialog + "/OkButton").enabled) << "the dialog waits for the answer";
    r = game.run(again + clickOn(asked.at(kDialog + "/PromptSave/CancelButton")) + "echo == back\ngui\n" +
                 clickOn(dialog.at(kDialog + "/CancelButton")) + "echo == cancelled\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_TRUE(guiTrees(r.out)["back"].at(kDialog).visible);
    EXPECT_FALSE(guiTrees(r.out)["back"].at(kDialog + "/PromptSave").visible);
    EXPECT_FALSE(guiTrees(r.out)["cancelled"].at(kDialog).visible);
    EXPECT_EQ(r.out.find("Save BTB file"), std::string::npos) << r.out;
    EXPECT_EQ(game.read("notes.ini"), "[kept]\n");

    // Its OK writes the notes: every key of the export, into the file as the profile functions write
    // (other sections of the file stay).
    r = game.run(again + clickOn(asked.at(kDialog + "/PromptSave/OkButton")));
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("[Korvane] Save BTB file: Pace notes saved as a BTB file"), std::string::npos) << r.out;
    EXPECT_EQ(game.read("notes.ini"), "[kept]\n" + exported);
}

TEST_F(FileDialog, BtbImportBringsBackTheExportedNotesAndTsvExportWritesItsFile) {
    auto r = game.run(kOpen + chooseFile("Export as TSV...", "notes.tsv"));
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("[Korvane] Export TSV file: Pace notes exported as a TSV file"), std::string::npos) << r.out;
    EXPECT_NE(game.read("notes.tsv").find("150"), std::string::npos) << game.read("notes.tsv");

    r = game.run(kOpen + chooseFile("Save as BTB...", "notes.ini"));
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    // Remove every note, then read them back from the file: the list holds the four rows again.
    r = game.run(kOpen + menuItem["Remove all pace notes"] + "echo == removed\ngui\n" +
                 chooseFile("Read from BTB...", "notes.ini") + "echo == read\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(guiTrees(r.out)["removed"].at(kList).text.find("stage41.dls (2)"), std::string::npos)
        << guiTrees(r.out)["removed"].at(kList).text;
    EXPECT_NE(r.out.find("[Korvane] Read BTB file: Pace notes read from the BTB file"), std::string::npos) << r.out;
    EXPECT_NE(guiTrees(r.out)["read"].at(kList).text.find("stage41.dls (4)"), std::string::npos)
        << guiTrees(r.out)["read"].at(kList).text;
}

}  // namespace
}  // namespace simtest
