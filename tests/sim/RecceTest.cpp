// Recce mode through the host's input alone: the scenario drives demo stage 1 at 15 m/s and writes ten
// notes with keys; the saved track file holds exactly those notes where their first key was pressed,
// and the co-driver said each one where it was committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

struct Listed {
    float location = 0;
    std::string name;
    std::string modifier;
};

// The notes of a korvane-notes listing (its header skipped).
std::vector<Listed> listed(const std::string& listing) {
    std::vector<Listed> notes;
    std::istringstream lines(listing);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int index = 0, id = 0;
        Listed note;
        std::string next;
        if (!(words >> index >> note.location >> id >> note.name)) continue;
        if (words >> next && next.rfind("0x", 0) != 0) note.modifier = next;
        notes.push_back(note);
    }
    return notes;
}

// The notes of after that before does not hold.
std::vector<Listed> added(const std::vector<Listed>& before, std::vector<Listed> after) {
    for (const Listed& old : before) {
        auto same = std::find_if(after.begin(), after.end(), [&](const Listed& n) {
            return n.location == old.location && n.name == old.name && n.modifier == old.modifier;
        });
        if (same != after.end()) after.erase(same);
    }
    return after;
}

// The timeline's rows (location, sample) of every run of the session.
std::vector<std::pair<float, std::string>> said(const GameFolder& game) {
    std::vector<std::pair<float, std::string>> rows;
    for (int run = 1; std::filesystem::exists(game.file("callouts-" + std::to_string(run) + ".tsv")); ++run) {
        for (const auto& row : Tsv(game.read("callouts-" + std::to_string(run) + ".tsv")).rows())
            rows.emplace_back(float(row.number("location")), row["sample"]);
    }
    return rows;
}

constexpr float kFrame = 15.0f / 60.0f;  // metres a frame at 15 m/s

TEST(Recce, TenNotesWrittenWithKeysWhileDrivingAreSavedWhereTheirFirstKeyWasPressed) {
    if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
    GameFolder game;
    std::ifstream file(std::string(KORVANE_SIM_SCENARIOS) + "/recce.sim");
    std::stringstream script;
    script << file.rdbuf();
    ASSERT_FALSE(script.str().empty());
    const std::vector<Listed> before = listed(listNotes(game, "Maps/stage01.dls"));
    ASSERT_FALSE(before.empty());

    const SimResult r = game.run(script.str());
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto trees = guiTrees(r.out);
    const std::string panel = "paceNoteRoot/root/Recce";
    ASSERT_TRUE(trees["on"].count(panel)) << r.out;
    EXPECT_TRUE(trees["on"].at(panel).visible);
    EXPECT_EQ(trees["on"].at(panel + "/Title").text, "RECCE");
    EXPECT_EQ(trees["written"].at(panel + "/Last1").text, "500.0 K left");
    EXPECT_EQ(trees["written"].at(panel + "/Last2").text, "450.0 Medium right");
    EXPECT_EQ(trees["written"].at(panel + "/Last3").text.substr(0, 16), "410.0 Ninety lef");
    EXPECT_EQ(trees["building"].at(panel + "/Note").text, "Writing: Left 3 (500.0 m)");
    EXPECT_EQ(trees["recce"].at(panel + "/Last1").text.substr(0, 16), "550.0 Easy right");
    EXPECT_NE(r.out.find("[Korvane] Save to track file: Pace notes saved into the track file"), std::string::npos)
        << r.out;

    // First key, call, modifier; the hairpin left at 350 m was taken back with Backspace.
    struct Expected {
        float first;
        const char* name;
        const char* modifier;
        float committed;
        const char* sample;
    };
    const Expected expected[] = {
        {100, "MEDIUMLEFT", "LONG", 110, "medium_left"}, {150, "90_RIGHT", "", 160, "ninety_right"},
        {200, "OVERCREST", "", 210, "over_crest"},       {250, "EASYLEFT", "", 255, "easy_left"},
        {300, "KRIGHT", "DONTCUT", 310, "k_right"},      {400, "FASTRIGHT", "", 410, "fast_right"},
        {410, "90_LEFT", "", 420, "ninety_left"},        {450, "MEDIUMRIGHT", "", 460, "medium_right"},
        {500, "KLEFT", "", 510, "k_left"},               {550, "EASYRIGHT", "", 560, "easy_right"},
    };
    const std::vector<Listed> notes = added(before, listed(listNotes(game, "Maps/stage01.dls")));
    ASSERT_EQ(notes.size(), std::size(expected)) << listNotes(game, "Maps/stage01.dls");
    const auto timeline = said(game);
    for (size_t i = 0; i < notes.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(notes[i].name, e.name) << i;
        EXPECT_EQ(notes[i].modifier, e.modifier) << i;
        EXPECT_GE(notes[i].location, e.first) << i;
        EXPECT_LE(notes[i].location, e.first + kFrame + 0.01f) << i;
        const std::string sample = std::string("/") + e.sample + ".wav";
        const bool saidAtCommit = std::any_of(timeline.begin(), timeline.end(), [&](const auto& row) {
            return row.first >= e.committed && row.first <= e.committed + kFrame + 0.01f &&
                   row.second.size() > sample.size() &&
                   row.second.compare(row.second.size() - sample.size(), sample.size(), sample) == 0;
        });
        EXPECT_TRUE(saidAtCommit) << e.sample << " at " << e.committed;
    }
    // Writing a note rewrites the host's list: the co-driver still says each of the stage's own notes once.
    std::map<std::string, int> modifierSaid;
    for (const auto& row : timeline) ++modifierSaid[row.second];
    EXPECT_EQ(modifierSaid["english/male/tovik/maybe.wav"], 2) << "KEEPRIGHT and FASTLEFT, each once";
}

}  // namespace
}  // namespace simtest
