// The car damage window through the simulator: the host damages and repairs parts, the window lists
// them with the host's English names, sorts by each column both ways, and in a replay reads the
// replay's damage block.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

// Key of the damage list in each step's dumped rows; every row lookup below goes through it.
constexpr const char* kList = "paceNoteRoot/root/CarDamage/List";
using Rows = std::vector<std::vector<std::string>>;

// Scans the rows in order and returns the first whose first column is the part's name, or nullptr
// when the part is not listed. The pointer points into `rows`, so it is only valid while that
// table lives.
const std::vector<std::string>* rowOf(const Rows& rows, const std::string& part) {
    for (const auto& row : rows)
        if (!row.empty() && row[0] == part) return &row;
    return nullptr;
}

// The damage column of the part's row in the list printed after "== STEP".
std::string severityIn(const std::map<std::string, GuiRows>& rows, const std::string& step, const std::string& part) {
    // The `at` calls throw when the step's echo or the list is missing from the dump. Only a
    // missing part gives "(missing)", which then fails the comparison with a readable value.
    const auto* row = rowOf(rows.at(step).at(kList), part);
    return row ? (*row)[1] : std::string("(missing)");
}

// A refresh comes at the first position report more than half a second after the last one.
constexpr const char* kRefresh = "wait 600\nreport 100 10\nframes 1\n";

// Every test draws the window, so the suite needs a display; stage 41 gives the host a run of four
// notes.
class CarDamage : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
        game.addStage(41, {{"START", 0}, {"FASTLEFT", 150}, {"EASYRIGHT", 300}, {"FINISH", 600}});
    }
    // The prefix order matters: the manual clock comes first so that refresh timing depends only
    // on the script's `wait`s, and the damage window is switched on after the stage is loaded,
    // before the test's own steps.
    SimResult run(const std::string& steps) const {
        // The refresh throttle reads the script's clock: only `wait` moves it, whatever the machine's load.
        return game.run("clock manual\nwindow\nload\nstage 41\nmenu car-damage on\n" + steps);
    }
    GameFolder game;
};

TEST_F(CarDamage, ADamagedWheelIsListedWithItsEnglishNameAndSeverityAndARepairUpdatesIt) {
    // Each change is followed by kRefresh because the list only refreshes at a position report;
    // without it the dump would still show the earlier state.
    auto r = run(std::string("damage 105 0.5\ndamage 10 0.7\n") + kRefresh + "echo == damaged\ngui\nrepair 105\n" +
                 kRefresh + "echo == repaired\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    const auto rows = guiRows(r.out);
    ASSERT_TRUE(trees.count("damaged")) << r.out;
    const GuiWindow frame = trees.at("damaged").at("paceNoteRoot/root/CarDamage");
    EXPECT_TRUE(frame.visible);
    EXPECT_EQ(frame.text, "Car damage");

    const Rows& damaged = rows.at("damaged").at(kList);
    // With the two extra damages of the sorting test the same list has 30 rows.
    EXPECT_EQ(damaged.size(), 29u) << "the 28 parts with details and the radiator";
    ASSERT_GE(damaged.size(), 2u);
    // Worst first by default.
    EXPECT_EQ(damaged[0], (std::vector<std::string>{"Radiator", "Severe", ""}));
    EXPECT_EQ(damaged[1], (std::vector<std::string>{"Wheel LF", "Medium", "50 50 50 50 50 50 50 50"}));
    ASSERT_NE(rowOf(damaged, "Tyre RR"), nullptr);
    EXPECT_EQ(*rowOf(damaged, "Tyre RR"), (std::vector<std::string>{"Tyre RR", "Fine", "0 0 0 0 0 0 0 0"}));
    EXPECT_EQ(rowOf(damaged, "Gearbox"), nullptr) << "undamaged parts without details are not listed";

    const Rows& repaired = rows.at("repaired").at(kList);
    ASSERT_NE(rowOf(repaired, "Wheel LF"), nullptr);
    EXPECT_EQ(*rowOf(repaired, "Wheel LF"), (std::vector<std::string>{"Wheel LF", "Fine", "0 0 0 0 0 0 0 0"}));
    EXPECT_EQ(repaired[0][0], "Radiator");
}

// Two runs: the first only learns where the header segments are drawn. The second repeats the same
// damage, so the layout matches, and clicks them.
TEST_F(CarDamage, ClickingTheHeadersSortsByEachColumnInBothDirections) {
    // Find the header segments first.
    auto r = run("damage 105 0.5\ndamage 126 0.3\ndamage 10 0.7\ndamage 30 0.9\n" + std::string(kRefresh) +
                 "echo == start\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree tree = guiTrees(r.out).at("start");
    std::map<std::string, GuiWindow> headers;
    for (const auto& [path, w] : tree)
        if (path.rfind(std::string(kList) + "/", 0) == 0 && w.type.find("ListHeaderSegment") != std::string::npos)
            headers[w.text] = w;
    // Headers are keyed by their text, so exactly three distinct segment captions must be found.
    ASSERT_EQ(headers.size(), 3u) << r.out;
    ASSERT_TRUE(headers.count("Car part") && headers.count("Damage") && headers.count("Details")) << r.out;

    // Each header clicked twice, with pauses so that no two clicks make a double-click.
    std::ostringstream script;
    script << "damage 105 0.5\ndamage 126 0.3\ndamage 10 0.7\ndamage 30 0.9\n" << kRefresh;
    // Each header is paired with the index of its column in a row vector.
    const std::vector<std::pair<std::string, int>> order = {{"Car part", 0}, {"Details", 2}, {"Damage", 1}};
    for (const auto& [header, column] : order) {
        const GuiWindow& h = headers.at(header);
        for (int click = 0; click < 2; ++click)
            script << "click " << h.x + h.w / 2 << ' ' << h.y + h.h / 2 << "\nwait 400\nframes 1\necho == " << header
                   << ' ' << click << "\ngui\n";
    }
    r = run(script.str());
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto rows = guiRows(r.out);
    // The Damage column is compared by rank, not as text: alphabetically "Lost" < "Medium", but by
    // rank Medium (2) < Lost (4).
    const std::map<std::string, int> severity = {{"Fine", 0}, {"Light", 1}, {"Medium", 2}, {"Severe", 3}, {"Lost", 4}};
    for (const auto& [header, column] : order) {
        bool ascendingSeen = false, descendingSeen = false;
        for (int click = 0; click < 2; ++click) {
            const std::string name = header + ' ' + std::to_string(click);
            ASSERT_TRUE(rows.count(name)) << name << "\n" << r.out;
            const Rows& shown = rows.at(name).at(kList);
            ASSERT_EQ(shown.size(), 30u) << name;
            // The key is only consulted for column 1; the other columns compare their text
            // directly.
            auto key = [&](const std::vector<std::string>& row) { return column == 1 ? severity.at(row[1]) : 0; };
            auto less = [&](const std::vector<std::string>& a, const std::vector<std::string>& b) {
                return column == 1 ? key(a) < key(b) : a[column] < b[column];
            };
            const bool ascending = std::is_sorted(shown.begin(), shown.end(), less);
            // Reverse iterators with the same `less` test for descending order.
            const bool descending = std::is_sorted(shown.rbegin(), shown.rend(), less);
            EXPECT_TRUE(ascending || descending) << name;
            // A column whose values differ cannot be both.
            EXPECT_FALSE(ascending && descending) << name;
            // Only a strictly one-way order counts, so the two clicks must give ascending once and
            // descending once, in either order.
            ascendingSeen |= ascending && !descending;
            descendingSeen |= descending && !ascending;
        }
        EXPECT_TRUE(ascendingSeen && descendingSeen) << header << ": two clicks give both directions";
    }
    // Details sort as text: "50 50 ..." of the wheel after "30 30 ..." of the tyre, and "0 ..." first.
    const Rows& byDetails = rows.at("Details 0").at(kList);
    std::vector<std::string> details;
    for (const auto& row : byDetails) details.push_back(row[2]);
    // Plain string order puts "0 0 ..." before "30 ..." before "50 ...", comparing the first
    // characters.
    EXPECT_TRUE(std::is_sorted(details.begin(), details.end()) || std::is_sorted(details.rbegin(), details.rend()));
}

// Mode 8 is the replay here: Wheel LF's damage stays with driving, and Wheel RF's with the replay;
// mode 1 returns to driving and its block again.
TEST_F(CarDamage, InAReplayTheDamageIsReadFromTheReplayBlock) {
    // Damage while driving stays in the driving block; the replay's own damage is what the window shows.
    auto r = run(std::string("damage 105 0.9\n") + kRefresh + "echo == driving\ngui\nmode 8\ndamage 125 0.7\n" +
                 kRefresh + "echo == replay\ngui\nmode 1\n" + kRefresh + "echo == driving again\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto rows = guiRows(r.out);
    // The lambda binds the parsed rows so that each check names only the step and the part.
    auto severityOf = [&](const std::string& step, const std::string& part) { return severityIn(rows, step, part); };
    EXPECT_EQ(severityOf("driving", "Wheel LF"), "Lost");
    EXPECT_EQ(severityOf("driving", "Wheel RF"), "Fine");
    EXPECT_EQ(severityOf("replay", "Wheel LF"), "Fine");
    EXPECT_EQ(severityOf("replay", "Wheel RF"), "Severe");
    EXPECT_EQ(severityOf("driving again", "Wheel LF"), "Lost");
    EXPECT_EQ(severityOf("driving again", "Wheel RF"), "Fine");
}

// Timeline: a refresh at report 100; damage, then 400 ms later report 101 is ignored, so Wheel LF
// is still Fine. 600 ms later report 102 refreshes and shows Medium. While paused, kRefresh brings
// nothing. Back in mode 1, report 103 comes with no wait, yet 600 ms have passed since report 102,
// so it refreshes and shows Lost.
TEST_F(CarDamage, RefreshesAreThrottledAndOutsideDrivingAndReplayNothingComes) {
    // Damage right after a refresh shows only once half a second has passed since that refresh; in the
    // pause menu (mode 2) nothing refreshes until driving resumes.
    auto r = run(std::string("wait 600\nreport 100 10\nframes 1\ndamage 105 0.5\nwait 400\nreport 101 10\nframes 1\n"
                 "echo == at once\ngui\n") +
                 "wait 600\nreport 102 10\nframes 1\necho == later\ngui\nmode 2\ndamage 125 0.9\n" + kRefresh +
                 "echo == paused\ngui\nmode 1\nreport 103 10\nframes 1\necho == resumed\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto rows = guiRows(r.out);
    auto severityOf = [&](const std::string& step, const std::string& part) { return severityIn(rows, step, part); };
    EXPECT_EQ(severityOf("at once", "Wheel LF"), "Fine") << "400 ms after a refresh is inside the half second";
    EXPECT_EQ(severityOf("later", "Wheel LF"), "Medium");
    EXPECT_EQ(severityOf("paused", "Wheel RF"), "Fine");
    EXPECT_EQ(severityOf("resumed", "Wheel RF"), "Lost");
}

TEST_F(CarDamage, ClosingTheWindowHidesItAndClearsItsMode) {
    auto r = run("frames 1\necho == open\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree open = guiTrees(r.out).at("open");
    const GuiWindow* close = nullptr;
    for (const auto& [path, w] : open)
        if (path == "paceNoteRoot/root/CarDamage/__auto_closebutton__") close = &w;
    ASSERT_NE(close, nullptr) << r.out;
    std::ostringstream script;
    // Clicks the centre of the close button found in the first run; the second run opens the same
    // window with the same steps, so its position is unchanged.
    script << "frames 1\nclick " << close->x + close->w / 2 << ' ' << close->y + close->h / 2
           << "\nframes 1\necho == closed\ngui\n";
    r = run(script.str());
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree closed = guiTrees(r.out).at("closed");
    EXPECT_FALSE(closed.at("paceNoteRoot/root/CarDamage").visible);
    // The root container is hidden as well because the damage window was its only visible child.
    EXPECT_FALSE(closed.at("paceNoteRoot/root").visible) << "no other window was open";
}

// The Extras menu of the editor marks the damage window, and the mark follows when the window's own X
// closes it.
TEST_F(CarDamage, TheEditorsMenuMarkFollowsTheWindowClosedWithItsX) {
    // The opening steps, whose result is asserted below with both the damage window and the editor
    // list visible.
    const std::string open = "frames 1\ndblclick 500 400\nmove 505 400\nframes 1\n";
    // Finds the menu-bar item whose text ends in "Show car damage" with at least one character
    // before it, and returns that first character as the mark: "+" while the window shows, "-"
    // once it is closed. It returns "(no item)" when no such item exists.
    auto mark = [](const GuiTree& tree) {
        const std::string label = "Show car damage";
        for (const auto& [path, w] : tree)
            if (path.rfind("paceNoteRoot/root/PaceNoteList/clientWindow/menuBar/", 0) == 0 && w.text.size() > label.size() &&
                w.text.compare(w.text.size() - label.size(), label.size(), label) == 0)
                return w.text.substr(0, 1);
        return std::string("(no item)");
    };
    auto r = run(open + "echo == open\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree tree = guiTrees(r.out).at("open");
    ASSERT_TRUE(tree.at("paceNoteRoot/root/CarDamage").visible) << r.out;
    ASSERT_TRUE(tree.at("paceNoteRoot/root/PaceNoteList").visible) << r.out;
    EXPECT_EQ(mark(tree), "+") << r.out;
    // The close button's geometry comes from the first run; the second run replays `open` before
    // clicking, so the button is in the same place.
    const GuiWindow& close = tree.at("paceNoteRoot/root/CarDamage/__auto_closebutton__");
    std::ostringstream script;
    script << open << "click " << close.x + close.w / 2 << ' ' << close.y + close.h / 2
           << "\nmove 505 400\nframes 1\necho == closed\ngui\n";
    r = run(script.str());
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const GuiTree closed = guiTrees(r.out).at("closed");
    EXPECT_FALSE(closed.at("paceNoteRoot/root/CarDamage").visible);
    // Closing through the window's X must also clear the menu's mark, not just hide the frame.
    EXPECT_EQ(mark(closed), "-") << r.out;
}

}  // namespace
}  // namespace simtest
