// The pace-note editor driven as an author drives it, through the host's input alone: list rows clicked
// where the `gui` dump says they are drawn, check boxes read from the dump, spinner buttons clicked
// rapidly and held down across frames on the script's clock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

const std::string kList = "paceNoteRoot/root/PaceNoteList";
const std::string kRows = kList + "/clientWindow/mclPaceNotes";
const std::string kCarPosition = kList + "/clientWindow/pnlCarPosition/spnCarPosition";
const std::string kProperties = "paceNoteRoot/root/PaceNoteProperties/clientWindow";
// The plug-in's throttles and the GUI's time pulses run on the script's clock: only `wait` moves it.
const std::string kOpen = "clock manual\nwindow\nload\nstage 41\nframes 1\ndblclick 500 400\nmove 505 400\nframes 1\n";


class EditorInput : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
        game.addStage(41, {{"START", 0}, {"FASTLEFT", 150}, {"EASYRIGHT", 300}, {"FINISH", 600}});
    }
    GuiTree opened() {
        auto r = game.run(kOpen + "echo == open\ngui\n");
        EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
        return guiTrees(r.out)["open"];
    }
    GameFolder game;
};

// Rows have the rectangles they are drawn in: stacked one under the other inside the list, and a click
// on one selects its note (the properties window shows its location, with its one decimal even for 0);
// a check box's state is in the dump.
TEST_F(EditorInput, ListRowsAreClickedWhereTheDumpDrawsThemAndCheckBoxesShowTheirState) {
    const GuiTree tree = opened();
    const GuiWindow& list = windowAt(tree, kRows);
    std::vector<GuiWindow> rows;
    for (int i = 0; tree.count(kRows + "#" + std::to_string(i)); ++i)
        rows.push_back(tree.at(kRows + "#" + std::to_string(i)));
    ASSERT_GE(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GT(rows[i].h, 0) << i;
        EXPECT_GE(rows[i].x, list.x) << i;
        EXPECT_LE(rows[i].x + rows[i].w, list.x + list.w) << i;
        if (i) {
            EXPECT_NEAR(rows[i].y, rows[i - 1].y + rows[i - 1].h, 1) << i;  // whole pixels of fractional heights
        }
        if (rows[i].visible) {
            EXPECT_LE(rows[i].y + rows[i].h, list.y + list.h) << i;
        }
    }
    EXPECT_TRUE(rows[0].visible);
    EXPECT_GT(rows[0].y, list.y) << "below the list's header";
    EXPECT_EQ(windowAt(tree, kRows).state, "") << "only check boxes have a state";

    // The START marker's row (the notes are listed from the end of the stage), then the call at 150 m,
    // each clicked at its centre, then the call's no-link box.
    auto rowAt = [&](const char* location) {
        for (const GuiWindow& row : rows)
            if (row.text == location) return row;
        throw std::runtime_error(std::string("no row at ") + location);
    };
    const GuiWindow start = rowAt("0.0"), call = rowAt("150.0");
    ASSERT_TRUE(start.visible && call.visible);
    const std::string location = kProperties + "/spnLocation/__auto_editbox__";
    // The box is drawn at the left end of its window, which reaches past the frame.
    const GuiWindow& box = windowAt(tree, kProperties + "/chkLink");
    const std::string tick = std::to_string(box.x + box.h / 2) + " " + std::to_string(box.y + box.h / 2);
    auto r = game.run(kOpen + "click " + centre(start) + "\nframes 1\necho == start\ngui\n" + "click " + centre(call) +
                      "\nframes 1\necho == at 150\ngui\nclick " + tick + "\nframes 1\necho == ticked\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    EXPECT_EQ(windowAt(trees.at("start"), location).text, "0.0") << "one decimal shows 0 as 0.0";
    EXPECT_EQ(windowAt(trees.at("at 150"), location).text, "150.0");
    EXPECT_EQ(windowAt(trees.at("at 150"), kProperties + "/chkLink").state, "unchecked");
    EXPECT_EQ(windowAt(trees.at("ticked"), kProperties + "/chkLink").state, "checked");
}

// The row of the list at location, from the dump.
GuiWindow rowAt(const GuiTree& tree, const std::string& location) {
    for (int i = 0; tree.count(kRows + "#" + std::to_string(i)); ++i)
        if (tree.at(kRows + "#" + std::to_string(i)).text == location) return tree.at(kRows + "#" + std::to_string(i));
    throw std::runtime_error("no row at " + location);
}

// Clicks into the location spinner's box and types location over the one shown ("300.0": five characters).
std::string typeLocation(const GuiTree& tree, const std::string& location) {
    std::string script = "click " + centre(windowAt(tree, kProperties + "/spnLocation/__auto_editbox__")) +
                         "\nframes 1\nkey End\n";
    for (int i = 0; i < 5; ++i) script += "key Backspace\n";
    return script + "type " + location + "\nframes 1\n";
}

// A click on the window, then the mouse away from it and a frame for the GUI to take it.
std::string clickOn(const GuiWindow& w) { return "click " + centre(w) + "\nmove 20 20\nframes 1\n"; }
std::string clickOn(const GuiTree& tree, const std::string& path) { return clickOn(windowAt(tree, path)); }

// A note moved past its neighbour and applied stays the selected note after the list's re-sort: the
// properties window shows it, not the note that came to its old row.
TEST_F(EditorInput, AMovedNoteStaysSelectedAfterApply) {
    const GuiTree open = opened();
    const std::string select = clickOn(rowAt(open, "300.0"));
    auto r = game.run(kOpen + select + "echo == selected\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree selected = guiTrees(r.out)["selected"];
    const std::string location = kProperties + "/spnLocation/__auto_editbox__";
    ASSERT_EQ(windowAt(selected, location).text, "300.0");

    r = game.run(kOpen + select + typeLocation(selected, "100") + clickOn(selected, kProperties + "/btnApply") +
                 "echo == applied\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree applied = guiTrees(r.out)["applied"];
    EXPECT_NO_THROW(rowAt(applied, "100.0")) << r.out;
    EXPECT_EQ(windowAt(applied, location).text, "100.0") << "the moved note, not the one now at its old row";
}

// Green pixels in the location cell of row (the first 60 pixels of the row), read from a screenshot.
int greenPixels(const GameFolder& game, const std::string& picture, const GuiWindow& row) {
    Picture shot;
    if (!readPicture(game.file(picture).string(), shot)) throw std::runtime_error("no picture " + picture);
    int green = 0;
    for (int y = row.y; y < row.y + row.h; ++y)
        for (int x = row.x; x < row.x + 60; ++x) {
            const auto [r, g, b] = shot.at(x, y);
            if (g > 150 && r < 100 && b < 100) ++green;
        }
    return green;
}

// The note ahead of the car (the START marker in a car that stands at the start) stays green in the list
// through Apply, Add and Delete: the cells shown anew from their rows keep the highlight.
TEST_F(EditorInput, TheNoteAheadKeepsItsHighlightThroughApplyAddAndDelete) {
    const GuiTree open = opened();
    const std::string select = clickOn(rowAt(open, "300.0"));
    auto r = game.run(kOpen + select + "echo == selected\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree selected = guiTrees(r.out)["selected"];
    // The bottom row: the notes are listed from the end of the stage.
    auto lastRow = [&](const GuiTree& tree) {
        int last = 0;
        while (tree.count(kRows + "#" + std::to_string(last + 1))) ++last;
        return tree.at(kRows + "#" + std::to_string(last));
    };
    const std::string apply = clickOn(selected, kProperties + "/btnApply");
    r = game.run(kOpen + "screenshot opened.png\n" + select + apply + "echo == applied\ngui\nscreenshot applied.png\n" +
                 clickOn(open, kList + "/clientWindow/pnlCarPosition/btnAdd") + apply + "echo == added\ngui\n" +
                 "screenshot added.png\n" + clickOn(open, kList + "/clientWindow/pnlCarPosition/btnDelete") +
                 "echo == deleted\ngui\nscreenshot deleted.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    EXPECT_EQ(guiRows(r.out)["added"][kRows].size(), 5u) << r.out;
    EXPECT_EQ(guiRows(r.out)["deleted"][kRows].size(), 4u) << r.out;
    EXPECT_GT(greenPixels(game, "opened.png", lastRow(open)), 0) << "green when the editor opens";
    for (const char* step : {"applied", "added", "deleted"}) {
        const GuiWindow start = lastRow(trees.at(step));
        ASSERT_TRUE(start.visible) << step;
        EXPECT_GT(greenPixels(game, std::string(step) + ".png", start), 0) << step;
    }
}

// After another pace-notes file is chosen the list and the editor agree that no note is selected: the
// note clicked next is selected, shown and added after.
TEST_F(EditorInput, AfterAnotherPaceNotesFileTheNextClickedNoteIsEditedAndAddedAfter) {
    const std::string folder = "Plugins/Korvane/config/pacenotes/";
    game.write(folder + "Copy.ini", game.read(folder + "Rbr.ini"));
    const GuiTree open = opened();
    // The pace-notes chooser: the upper of the two boxes.
    const GuiWindow* box = nullptr;
    for (const auto& [path, w] : open)
        if (path.rfind(kList + "/clientWindow/", 0) == 0 && w.type == "TaharezLook/Combobox" && (!box || w.y < box->y))
            box = &w;
    ASSERT_NE(box, nullptr);
    const std::string select = clickOn(rowAt(open, "300.0"));
    const std::string drop = "click " + std::to_string(box->x + 20) + " " + std::to_string(box->y + 10) + "\nframes 1\n";
    auto r = game.run(kOpen + select + drop + "echo == dropped\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree dropped = guiTrees(r.out)["dropped"];
    const GuiWindow* copy = nullptr;
    for (const auto& [path, w] : dropped)
        if (w.type == "ListItem" && w.text == "Copy.ini" && w.visible) copy = &w;
    ASSERT_NE(copy, nullptr) << r.out;

    r = game.run(kOpen + select + drop + clickOn(*copy) + "echo == chosen\ngui\n" +
                 select + "echo == clicked\ngui\n" + clickOn(open, kList + "/clientWindow/pnlCarPosition/btnAdd") +
                 "echo == added\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    EXPECT_FALSE(windowAt(trees.at("chosen"), kList + "/clientWindow/pnlCarPosition/btnAdd").enabled)
        << "no note selected";
    EXPECT_TRUE(windowAt(trees.at("clicked"), "paceNoteRoot/root/PaceNoteProperties").visible) << r.out;
    EXPECT_EQ(windowAt(trees.at("clicked"), kProperties + "/spnLocation/__auto_editbox__").text, "300.0");
    EXPECT_FALSE(windowAt(trees.at("added"), kProperties + "/btnAdd").enabled) << "preparing a new note";
}

// Before any run is recorded, Add prepares the new note after the selected one (not at the stage's
// start), and Apply puts it there; with the car on the stage it is prepared where the car is, within
// the stage.
TEST_F(EditorInput, AddPreparesTheNoteAtTheCarOrAfterTheSelectedNoteWithinTheStage) {
    const GuiTree open = opened();
    const std::string select = clickOn(rowAt(open, "300.0"));
    auto r = game.run(kOpen + select + "echo == selected\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree selected = guiTrees(r.out)["selected"];
    r = game.run(kOpen + select + clickOn(open, kList + "/clientWindow/pnlCarPosition/btnAdd") +
                 "echo == prepared\ngui\n" + clickOn(selected, kProperties + "/btnApply") + "echo == applied\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    EXPECT_EQ(windowAt(trees.at("prepared"), kProperties + "/spnLocation/__auto_editbox__").text, "300.1");
    EXPECT_NO_THROW(rowAt(trees.at("applied"), "300.1")) << r.out;
    EXPECT_EQ(windowAt(trees.at("applied"), kProperties + "/spnLocation/__auto_editbox__").text, "300.1")
        << "the added note stays selected";

    const std::string add = clickOn(open, kList + "/clientWindow/pnlCarPosition/btnAdd");
    for (auto [car, expected] : {std::pair{"250", "250.0"}, {"900", "600.0"}}) {
        r = game.run(kOpen + "report " + car + " 0\nframes 1\n" + select + add + "echo == at car\ngui\n");
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        EXPECT_EQ(windowAt(guiTrees(r.out)["at car"], kProperties + "/spnLocation/__auto_editbox__").text, expected)
            << "car at " << car;
    }
}

// The list shows a row selected exactly while the editor edits its note: after Add prepared a new note
// and was cancelled, or after an edit was cancelled, the row shown before is no longer selected, and a
// click on it selects its note again.
TEST_F(EditorInput, AClickOnTheRowShownBeforeAddOrCancelSelectsItsNoteAgain) {
    const GuiTree open = opened();
    const std::string select = clickOn(rowAt(open, "300.0"));
    auto r = game.run(kOpen + select + "echo == selected\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree selected = guiTrees(r.out)["selected"];
    const std::string add = clickOn(open, kList + "/clientWindow/pnlCarPosition/btnAdd");
    const std::string cancel = clickOn(selected, kProperties + "/btnCancel");
    const std::string location = kProperties + "/spnLocation/__auto_editbox__";
    for (const auto& [what, steps] : {std::pair{"Add then Cancel", add + cancel}, {"Cancel", cancel}}) {
        SCOPED_TRACE(what);
        r = game.run(kOpen + select + steps + "echo == left\ngui\n" + select + "echo == again\ngui\n");
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        const auto trees = guiTrees(r.out);
        EXPECT_FALSE(windowAt(trees.at("left"), "paceNoteRoot/root/PaceNoteProperties").visible);
        EXPECT_FALSE(windowAt(trees.at("left"), kList + "/clientWindow/pnlCarPosition/btnAdd").enabled)
            << "the list still shows a row selected";
        EXPECT_TRUE(windowAt(trees.at("again"), "paceNoteRoot/root/PaceNoteProperties").visible) << r.out;
        EXPECT_EQ(windowAt(trees.at("again"), location).text, "300.0");
        EXPECT_TRUE(windowAt(trees.at("again"), kList + "/clientWindow/pnlCarPosition/btnAdd").enabled);
    }
}

// The car-position spinner (1 m clicks; 10 m after 2 s of a run, 100 m after 5 s) taken to its maximum by
// a held button, then held there and clicked rapidly: the value stays at the limit instead of stepping
// back by the accelerated step.
TEST_F(EditorInput, ASpinnerHeldOrClickedRapidlyAtItsLimitStaysThere) {
    const GuiTree tree = opened();
    const std::string up = centre(windowAt(tree, kCarPosition + "/__auto_incbtn__"));
    std::string script = kOpen + "press " + up + "\n";
    constexpr int kHeldFrames = 130, kCheckedFrom = 100, kClicks = 12;
    for (int i = 0; i < kHeldFrames; ++i) {
        script += "wait 70\nframes 1\n";
        if (i >= kCheckedFrom) script += "echo == held " + std::to_string(i) + "\ngui\n";
    }
    script += "release " + up + "\nframes 1\n";
    for (int i = 0; i < kClicks; ++i)
        script += "click " + up + "\nwait 250\nframes 1\necho == clicked " + std::to_string(i) + "\ngui\n";
    auto r = game.run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    const std::string text = kCarPosition + "/__auto_editbox__";
    const std::string top = windowAt(trees.at("held " + std::to_string(kHeldFrames - 1)), text).text;
    ASSERT_FALSE(top.empty());
    EXPECT_GT(std::stod(top), 500.0) << "the held button accelerated up to the end of the stage";
    for (int i = kCheckedFrom; i < kHeldFrames; ++i)
        EXPECT_EQ(windowAt(trees.at("held " + std::to_string(i)), text).text, top) << "held, frame " << i;
    for (int i = 0; i < kClicks; ++i)
        EXPECT_EQ(windowAt(trees.at("clicked " + std::to_string(i)), text).text, top) << "click " << i;
}

}  // namespace
}  // namespace simtest
