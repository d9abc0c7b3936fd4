// The plug-in's GUI in the simulated host's window, driven only through the host's input: double-clicks
// toggle the editors, the system cursor is hidden and shown in pairs, a failed import shows the message
// box, and a game folder without the GUI's data keeps everything else working.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

// Each test gets a fresh GameFolder holding stage 41.
class Gui : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
        // Stage 41 gets four notes, at 0, 150, 300 and 600. The editor's title later expects
        // "(4)".
        game.addStage(41, {{"START", 0}, {"FASTLEFT", 150}, {"EASYRIGHT", 300}, {"FINISH", 600}});
    }
    GameFolder game;
};

TEST_F(Gui, DoubleClicksToggleTheEditorsAndTheCursorIsHiddenAndShownInPairs) {
    // Each step at a spot of its own: two double-clicks at one spot in quick succession would make a
    // triple click. The move after each double-click is what hides or shows the system cursor.
    struct Step {
        const char* name;
        const char* commands;
        bool rootVisible;
        // The whole expected cursor line. In every step the counter equals shows minus hides, for
        // example 1 minus 2 gives -1.
        const char* cursor;
    } steps[] = {
        {"start", "", false, "cursor shown counter 0 shows 0 hides 0"},
        {"left opens the editor", "dblclick 500 400\nmove 505 400\nmove 506 401", true, "cursor hidden counter -1 shows 0 hides 1"},
        {"left again closes it", "dblclick 300 300\nmove 305 300\nmove 306 301", false, "cursor shown counter 0 shows 1 hides 1"},
        {"right opens the camera editor", "dblclick 700 200 right\nmove 705 200", true, "cursor hidden counter -1 shows 1 hides 2"},
        {"leaving the window shows the cursor", "leave", true, "cursor shown counter 0 shows 2 hides 2"},
        {"coming back hides it again", "move 710 210", true, "cursor hidden counter -1 shows 2 hides 3"},
        {"right again closes it", "dblclick 100 600 right\nmove 105 600", false, "cursor shown counter 0 shows 3 hides 3"},
        {"menus: nothing happens", "mode 0\ndblclick 400 500\nmove 405 500", false, "cursor shown counter 0 shows 3 hides 3"},
        {"back on the stage nothing was opened", "mode 1\nmove 600 100", false, "cursor shown counter 0 shows 3 hides 3"},
    };
    std::string script = "window\nload\nstage 41\npatches\n";
    // Each step opens its own "== name" section, so guiTrees and cursorLines key their results by
    // step name. "frames 1" comes before the dumps.
    for (const Step& s : steps) script += std::string("echo == ") + s.name + "\n" + s.commands + "\nframes 1\ngui\ncursor\n";
    auto r = game.run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    const auto cursors = cursorLines(r.out);
    for (const Step& s : steps) {
        ASSERT_TRUE(trees.count(s.name)) << s.name << "\n" << r.out;
        const GuiTree& tree = trees.at(s.name);
        ASSERT_TRUE(tree.count("paceNoteRoot/root")) << s.name;
        // The outer window is visible in every step; only its "root" child follows the editor.
        EXPECT_TRUE(tree.at("paceNoteRoot").visible) << s.name;
        EXPECT_EQ(tree.at("paceNoteRoot/root").visible, s.rootVisible) << s.name;
        // A missing cursor line compares "" with the expectation, so the failure names the step.
        EXPECT_EQ(cursors.count(s.name) ? cursors.at(s.name) : "", s.cursor) << s.name;
    }
    // The `patches` output must show the frameDraw hook in place. The last test expects "original"
    // when the GUI is off.
    EXPECT_NE(r.out.find("patch frameDraw redirected"), std::string::npos) << r.out;
}

TEST_F(Gui, AFailedBtbImportIsShownInTheMessageBoxUntilItsButtonIsPressed) {
    // A section header with no notes under it, which gives the "holds no pace notes" message.
    game.write("broken.btb", "[PaceNotes]\nthis is no pace-note file\n");
    auto r = game.run(
        "window\nload\nstage 41\nframes 1\nscreenshot before.png\n"
        "menu import-btb broken.btb\nframes 1\necho == shown\ngui\ncursor\nscreenshot box.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("[Korvane] Read BTB file: Could not read the BTB file: the file holds no pace notes"), std::string::npos)
        << "scripts still read the message\n" << r.out;
    // operator[] yields an empty tree when the section is missing, and the ASSERT below then
    // fails.
    const GuiTree tree = guiTrees(r.out)["shown"];
    ASSERT_TRUE(tree.count("paceNoteRoot/root/MessageBox")) << r.out;
    const GuiWindow box = tree.at("paceNoteRoot/root/MessageBox");
    EXPECT_TRUE(box.visible);
    EXPECT_TRUE(tree.at("paceNoteRoot/root").visible);
    EXPECT_EQ(box.text, "Read BTB file");
    EXPECT_EQ(box.w, 300);
    EXPECT_EQ(box.h, 170);
    bool textShown = false;
    // If several children match, the visibility of the last one in path order is kept.
    for (const auto& [path, w] : tree)
        if (path.rfind("paceNoteRoot/root/MessageBox/", 0) == 0 && w.text.rfind("Could not read the BTB file", 0) == 0)
            textShown = w.visible;
    EXPECT_TRUE(textShown) << "the reason is shown\n" << r.out;

    // The box's rectangle is drawn: most of its pixels differ from the same frame without it.
    Picture before, shown;
    ASSERT_TRUE(readPicture(game.file("before.png").string(), before));
    ASSERT_TRUE(readPicture(game.file("box.png").string(), shown));
    ASSERT_EQ(shown.width, before.width);
    int changed = 0, total = 0;
    // Every third pixel is sampled, two pixels in from each edge. For 300 by 170 that is 99
    // columns by 56 rows, 5544 samples, of which more than 4158 must differ.
    for (int y = box.y + 2; y < box.y + box.h - 2; y += 3)
        for (int x = box.x + 2; x < box.x + box.w - 2; x += 3, ++total)
            if (shown.at(x, y) != before.at(x, y)) ++changed;
    EXPECT_GT(changed, total * 3 / 4) << changed << " of " << total << " sampled pixels changed";

    // Its OK button closes it, through the host's input.
    const GuiWindow* ok = nullptr;
    // If several children read "OK", the last one in path order is kept.
    for (const auto& [path, w] : tree)
        if (path.rfind("paceNoteRoot/root/MessageBox/", 0) == 0 && w.text == "OK") ok = &w;
    ASSERT_NE(ok, nullptr) << r.out;
    std::ostringstream press;
    // A new run repeats the same steps up to the import, so the box sits where the first run's
    // dump placed it. The move to 10 10 then leaves the button.
    press << "window\nload\nstage 41\nmenu import-btb broken.btb\nframes 1\nclick " << ok->x + ok->w / 2 << ' '
          << ok->y + ok->h / 2 << "\nmove 10 10\nframes 1\necho == closed\ngui\ncursor\n";
    r = game.run(press.str());
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree closed = guiTrees(r.out)["closed"];
    EXPECT_FALSE(closed.at("paceNoteRoot/root/MessageBox").visible) << r.out;
    EXPECT_FALSE(closed.at("paceNoteRoot/root").visible);
    // One hide and one show bring the counter back to 0.
    EXPECT_EQ(cursorLines(r.out)["closed"], "cursor shown counter 0 shows 1 hides 1");
}

// `dy` is an offset from the window's top; a negative value clicks the middle. clickAt(rows, 32)
// hits the top row.
std::string clickAt(const GuiWindow& w, int dy = -1) {
    return "click " + std::to_string(w.x + w.w / 2) + " " + std::to_string(w.y + (dy < 0 ? w.h / 2 : dy)) + "\n";
}

// The window of a tree whose path starts with prefix and whose text is text.
const GuiWindow* findByText(const GuiTree& tree, const std::string& prefix, const std::string& text) {
    // Returns the first match in the map's sorted path order, unlike the loops above, which keep
    // the last.
    for (const auto& [path, w] : tree)
        if (path.rfind(prefix, 0) == 0 && w.text == text) return &w;
    return nullptr;
}

TEST_F(Gui, TheEditorOpensOnADoubleClickListsTheNotesAndSavesThroughItsFileMenu) {
    // Read before any save, so it can be compared with the backup afterwards.
    const std::string track = game.read("Maps/stage41.dls");
    const std::string open = "window\nload\nstage 41\nframes 1\ndblclick 500 400\nmove 505 400\nframes 1\n";
    auto r = game.run(open + "echo == open\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    GuiTree tree = guiTrees(r.out)["open"];
    const std::string list = "paceNoteRoot/root/PaceNoteList";
    ASSERT_TRUE(tree.count(list)) << r.out;
    EXPECT_TRUE(tree.at(list).visible);
    // The title must start with '=' and name the track file with its four notes.
    EXPECT_EQ(tree.at(list).text.front(), '=') << tree.at(list).text;
    EXPECT_NE(tree.at(list).text.find("stage41.dls (4)"), std::string::npos) << tree.at(list).text;
    const GuiWindow rows = tree.at(list + "/clientWindow/mclPaceNotes");
    const GuiWindow file = tree.at(list + "/clientWindow/menuBar/mnuFile");
    // The add button stays disabled until a row is selected.
    EXPECT_FALSE(tree.at(list + "/clientWindow/pnlCarPosition/btnAdd").enabled) << "nothing selected yet";

    // A click on the top row selects it; the File menu opens with a click.
    const std::string select = clickAt(rows, 32) + "move 20 20\nframes 1\n" + clickAt(file) + "frames 1\n";
    r = game.run(open + select + "echo == menu\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    tree = guiTrees(r.out)["menu"];
    EXPECT_TRUE(tree.at(list + "/clientWindow/pnlCarPosition/btnAdd").enabled) << "a row is selected\n" << r.out;
    const GuiWindow* save = findByText(tree, list + "/clientWindow/menuBar/mnuFile/", "Save");
    ASSERT_NE(save, nullptr) << r.out;
    EXPECT_TRUE(save->visible) << r.out;

    // Save's coordinates come from the previous run's dump and are valid because this run replays
    // the same steps.
    r = game.run(open + select + clickAt(*save) + "frames 1\necho == saved\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("[Korvane] Save to track file: Pace notes saved into the track file"), std::string::npos)
        << r.out;
    // The backup must equal the track file as it was before the save.
    EXPECT_EQ(game.read("Plugins/Korvane/backup/stage41.dls"), track) << "the backup holds the notes before the save";
    EXPECT_EQ(guiTrees(r.out)["saved"].at(list).text.front(), '=');
}

TEST_F(Gui, TheSettingsMenuSwitchesTheHostsDisplayOptionsThatTheViewShows) {
    const std::string open = "window\nload\nstage 41\ndrive 100\ndblclick 900 700\nmove 905 700\nframes 1\n";
    const std::string list = "paceNoteRoot/root/PaceNoteList";
    auto r = game.run(open + "echo == open\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree opened = guiTrees(r.out)["open"];
    const GuiWindow* settings = findByText(opened, list + "/clientWindow/menuBar/", "Settings");
    ASSERT_NE(settings, nullptr) << r.out;
    r = game.run(open + clickAt(*settings) + "frames 1\necho == menu\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree menu = guiTrees(r.out)["menu"];
    // A "+ " prefix marks an option as on; after toggling, the test expects "- ".
    const GuiWindow* notes = findByText(menu, list + "/clientWindow/menuBar/", "+ Show pace notes");
    const GuiWindow* distance = findByText(menu, list + "/clientWindow/menuBar/", "+ Show distance");
    ASSERT_TRUE(notes && distance) << "both start on\n" << r.out;

    // Both screenshots are taken with the mouse at 905 705. The Settings menu is reopened before
    // each option is clicked.
    r = game.run(open + "move 905 705\nscreenshot on.png\n" + clickAt(*settings) + "frames 1\n" + clickAt(*notes) +
                 "frames 1\n" + clickAt(*settings) + "frames 1\n" + clickAt(*distance) +
                 "move 905 705\nframes 1\necho == off\ngui\nscreenshot off.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    Picture on, off;
    ASSERT_TRUE(readPicture(game.file("on.png").string(), on));
    ASSERT_TRUE(readPicture(game.file("off.png").string(), off));
    // The next notes' labels on the road (right of the editor) and the distance line of the HUD.
    struct Area {
        const char* what;
        int x0, y0, x1, y1;
    } areas[] = {{"note labels", 320, 60, on.width - 280, on.height - 60},
                 {"distance", on.width - 256, on.height - 38, on.width - 20, on.height - 16}};
    for (const Area& a : areas) {
        int changed = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) changed += on.at(x, y) != off.at(x, y);
        // More than 20 differing pixels count as the overlay having gone.
        EXPECT_GT(changed, 20) << a.what << "\n" << r.out;
    }
    const GuiTree after = guiTrees(r.out)["off"];
    EXPECT_NE(findByText(after, list + "/clientWindow/menuBar/", "- Show pace notes"), nullptr) << r.out;
    EXPECT_NE(findByText(after, list + "/clientWindow/menuBar/", "- Show distance"), nullptr) << r.out;
}

// The GUI either starts whole or stays off: without its data the library cannot start; with a skin
// that lacks a window type the library starts but a window cannot be built.
TEST_F(Gui, AGuiThatCannotStartOrBuildItsWindowsStaysOffAndEverythingElseWorks) {
    const std::string scheme = "Plugins/Korvane/datafiles/schemes/TaharezLook.scheme";
    const std::string skin = game.read(scheme);
    std::string noTabs;
    std::istringstream lines(skin);
    // Keeps every line of the scheme except those naming the tab control type.
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"TaharezLook/TabControl\"") == std::string::npos) noTabs += line + "\n";
    // Makes sure a line was dropped; otherwise the first setup would test an unchanged skin.
    ASSERT_LT(noTabs.size(), skin.size()) << "the skin maps tab controls";
    struct Setup {
        const char* what;
        std::function<void()> prepare;
    } setups[] = {
        {"a window that cannot be built", [&] { game.write(scheme, noTabs); }},
        {"no data", [&] { std::filesystem::remove_all(game.file("Plugins/Korvane/datafiles")); }},
    };
    for (const Setup& setup : setups) {
        setup.prepare();
        // With the GUI off, `gui` must report it is not running, and the double-click must leave
        // the cursor counts at zero. Export, driving and mode changes must still work.
        auto r = game.run(
            "window\nload\nstage 41\npatches\ngui\ndblclick 500 400\nmove 505 400\ncursor\nframes 2\n"
            "menu export-tsv notes.tsv\ndrive\nmode 0\nstage 41\n");
        ASSERT_EQ(r.exitCode, 0) << setup.what << r.err << r.out;
        size_t said = 0;
        // Counts the occurrences by searching again from one past each hit. The failure must be
        // reported exactly once.
        for (size_t at = r.err.find("[Korvane] the GUI could not start: "); at != std::string::npos;
             at = r.err.find("[Korvane] the GUI could not start: ", at + 1))
            ++said;
        EXPECT_EQ(said, 1u) << setup.what << ": said once: " << r.err;
        EXPECT_NE(r.out.find("gui: not running"), std::string::npos) << setup.what << r.out;
        EXPECT_NE(r.out.find("patch frameDraw original"), std::string::npos)
            << setup.what << ": no render hook\n" << r.out;
        EXPECT_NE(r.out.find("cursor shown counter 0 shows 0 hides 0"), std::string::npos) << setup.what << r.out;
        EXPECT_NE(r.out.find("[Korvane] Export TSV file: Pace notes exported as a TSV file"), std::string::npos)
            << setup.what << r.out;
        EXPECT_FALSE(game.read("notes.tsv").empty()) << setup.what;
        EXPECT_NE(r.out.find("summary: calls 3"), std::string::npos) << setup.what << ": the co-driver still calls\n"
                                                                    << r.out;
        // Removed so the next setup's export is checked on a file of its own.
        std::filesystem::remove(game.file("notes.tsv"));
    }
}

}  // namespace
}  // namespace simtest
