// The pace-note editor end to end through the host's input alone: the scenario script opens the editor,
// selects a note, changes its call in the properties window, applies, saves through the File menu and
// loads the stage again. The same script runs against the Windows build under wine64.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The listed line of the note at location ("611.70001"), or "".
std::string noteLine(const std::string& listing, const std::string& location) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" " + location + " ") != std::string::npos) return line;
    return "";
}

// The call column of the list row at location, in the dump after "== step".
std::string callAt(const std::string& out, const std::string& step, const std::string& location) {
    auto rows = guiRows(out);
    for (const auto& row : rows[step]["paceNoteRoot/root/PaceNoteList/clientWindow/mclPaceNotes"])
        if (row.size() > 1 && row[0] == location) return row[1];
    return "(no row at " + location + ")";
}

TEST(EditorEndToEnd, ACallChangedInThePropertiesWindowIsSavedIntoTheTrackFileAfterABackup) {
    if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
    GameFolder game;
    const std::string script = readFile(std::string(KORVANE_SIM_SCENARIOS) + "/edit-call-and-save.sim");
    ASSERT_FALSE(script.empty());
    const std::string before = listNotes(game, "Maps/stage01.dls");
    ASSERT_NE(noteLine(before, "611.70001").find("LEFT2"), std::string::npos) << before;

    const SimResult r = game.run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto trees = guiTrees(r.out);
    const std::string properties = "paceNoteRoot/root/PaceNoteProperties";
    const std::string list = "paceNoteRoot/root/PaceNoteList";
    ASSERT_TRUE(trees["selected"].count(properties)) << r.out;
    EXPECT_TRUE(trees["selected"].at(properties).visible) << "a selected row opens its properties";
    EXPECT_EQ(trees["selected"].at(properties + "/clientWindow/spnLocation").text, "611.7");
    EXPECT_EQ(callAt(r.out, "selected", "611.7"), "Left 2 Don't cut");

    EXPECT_EQ(callAt(r.out, "applied", "611.7"), "Hairpin right Don't cut");
    EXPECT_EQ(trees["applied"].at(list).text.substr(0, 1), "*") << "modified, not saved";
    EXPECT_NE(r.out.find("[Korvane] Save to track file: Pace notes saved into the track file"), std::string::npos);
    EXPECT_EQ(trees["saved"].at(list).text.substr(0, 1), "=");
    EXPECT_EQ(callAt(r.out, "reloaded", "611.7"), "Hairpin right Don't cut") << "read back from the track file";

    const std::string after = listNotes(game, "Maps/stage01.dls");
    EXPECT_NE(noteLine(after, "611.70001").find("HAIRPINRIGHT"), std::string::npos) << after;
    const std::string backup = listNotes(game, "Plugins/Korvane/backup/stage01.dls");
    EXPECT_EQ(backup, before) << "the backup holds the notes before the save";
}

}  // namespace
}  // namespace simtest
