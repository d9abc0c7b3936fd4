// One margin figure across tools: the simulator driving a stage at a constant speed and korvane-notes
// check at that speed give every call the same margin, with either timing; the timeline names notes
// by name and silent notes take no other note's sample.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>

#include "SimRun.h"

namespace simtest {
namespace {

using rbr::pacenotes::PaceNoteRecord;

std::string runTool(const std::string& arguments) {
    const std::string command = std::string("'") + KORVANE_NOTES_TOOL + "' " + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> chunk;
    while (pipe && std::fgets(chunk.data(), chunk.size(), pipe.get())) out += chunk.data();
    return out;
}

// The margins of the calls in the order they were made: every call is listed as "late" when it must
// end 60 s before its note.
std::vector<double> checkMargins(const GameFolder& game, const std::string& track, const char* timing) {
    const std::string out = runTool("check --game '" + game.path().string() + "' --speed 30 --early 60 --timing " +
                                    timing + " '" + game.file(track).string() + "'");
    std::vector<double> margins;
    const std::regex late("its call ends (-?[0-9.]+) s (before|after) the car is there");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), late); it != std::sregex_iterator(); ++it)
        margins.push_back(std::stod((*it)[1]) * ((*it)[2] == "after" ? -1 : 1));
    return margins;
}

TEST(CalloutMargins, TheSimulatorAndTheCheckAgreeCallForCallWithEitherTiming) {
    for (const char* timing : {"fixed", "ahead"}) {
        SCOPED_TRACE(timing);
        GameFolder game;
        game.write("Plugins/Korvane/Korvane.ini", std::string("[SETTINGS]\ncalloutTiming=") + timing + "\n");
        auto r = game.run("load\nstage 3\ndrive-at 30\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string tsv = game.read("callouts.tsv");
        // The definition-file names at the start are records, not notes.
        EXPECT_EQ(tsv.find("_FILE"), std::string::npos);
        EXPECT_EQ(tsv.find("id 40"), std::string::npos);
        std::vector<double> simulated;
        for (const auto& row : Tsv(tsv).rows())
            if (row["margin"] != "-") simulated.push_back(row.number("margin"));
        const std::vector<double> checked = checkMargins(game, "Maps/stage03.dls", timing);
        ASSERT_GT(checked.size(), 50u);
        ASSERT_EQ(simulated.size(), checked.size());
        for (size_t i = 0; i < checked.size(); ++i)
            EXPECT_NEAR(simulated[i], checked[i], 0.02) << "call " << i;
    }
}

// EMPTY_CALL says nothing and has no margin; a note that is itself a link word has one; a SOUND_FILE
// note without a sample of its own sounds nothing and leaves the next call its sample; the file-name
// records are no notes of the timeline (see above).
TEST(CalloutMargins, SilentAndLinkWordNotesInTheTimeline) {
    GameFolder game;
    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\ncalloutTiming=fixed\n");
    game.addStage(75, {{"START", 0}, {"EMPTY_CALL", 100}, {"INTO", 200}, {"SOUND_FILE", 300}, {"FASTRIGHT", 300.5f},
                       {"FINISH", 5000}});
    auto r = game.run("load\nstage 75\ndrive-at 20 400\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string tsv = game.read("callouts.tsv");
    EXPECT_EQ(tsv.find("id 40"), std::string::npos) << tsv;
    std::vector<std::string> withMargin, without;
    for (const auto& row : Tsv(tsv).rows()) {
        ASSERT_EQ(row.cells().size(), 8u);
        (row["margin"] == "-" ? without : withMargin).push_back(row["note"] + " " + row["sample"]);
    }
    ASSERT_EQ(withMargin.size(), 2u) << tsv;
    EXPECT_NE(withMargin[0].find("INTO@200.0"), std::string::npos) << withMargin[0];
    EXPECT_NE(withMargin[0].find("into.wav"), std::string::npos) << withMargin[0];
    EXPECT_NE(withMargin[1].find("FASTRIGHT@300.5"), std::string::npos) << withMargin[1];
    EXPECT_NE(withMargin[1].find("fast_right"), std::string::npos) << withMargin[1];
    // The SOUND_FILE note, 0.5 m before the call, asks for an "and" before it: a link word, no margin.
    ASSERT_EQ(without.size(), 2u) << tsv;
    EXPECT_NE(without[0].find("EMPTY_CALL@100.0"), std::string::npos) << without[0];
    EXPECT_NE(without[1].find("and.wav"), std::string::npos) << without[1];
    EXPECT_NE(r.out.find("margins of 2 calls"), std::string::npos) << r.out;
}

// A note the stage's definition files define is named as they name it, in the timeline and by `notes`.
TEST(CalloutMargins, NotesOfTheDefinitionFilesByTheirNames) {
    GameFolder game;
    // SQUARELEFT (121) of the shipped set, stored as an extended note whose standard call is 90_LEFT.
    game.addStage(76, {{"START", 0},
                       {"90_LEFT", 100, PaceNoteRecord::StandardCall | 121u << PaceNoteRecord::ExtendedIdShift},
                       {"FINISH", 5000}});
    auto r = game.run("load\nstage 76\nnotes\ndrive-at 20 200\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("SQUARELEFT"), std::string::npos) << r.out;
    const std::string tsv = game.read("callouts.tsv");
    EXPECT_NE(tsv.find("SQUARELEFT@100.0"), std::string::npos) << tsv;
    EXPECT_EQ(tsv.find("id 121"), std::string::npos) << tsv;
    EXPECT_EQ(r.out.find("id 121"), std::string::npos) << r.out;
}

// drive-at and drive --speed follow a constant speed or a profile, whatever the road; nonsense is a
// usage error.
TEST(CalloutMargins, DriveAtAConstantSpeedOrAProfile) {
    GameFolder game;
    game.write("ramp.tsv", "location\tspeed\n0\t10\n1000\t40\n");
    auto r = game.run("load\nstage 3\ndrive-at ramp.tsv 1000\nspeeds ramp-run.tsv\nstage 3\ndrive --speed 25 500\n"
                      "speeds flat-run.tsv\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Tsv ramp(game.read("ramp-run.tsv")), flat(game.read("flat-run.tsv"));
    ASSERT_GT(ramp.rows().size(), 100u);
    for (const auto& row : ramp.rows())
        EXPECT_NEAR(row.number("speed"), 10 + 30 * row.number("location") / 1000, 0.2) << row["location"];
    ASSERT_GT(flat.rows().size(), 100u);
    for (const auto& row : flat.rows()) EXPECT_DOUBLE_EQ(row.number("speed"), 25) << row["location"];
    EXPECT_NE(r.out.find("drove to 500."), std::string::npos) << r.out;

    for (const char* bad : {"drive-at 0", "drive-at nowhere.tsv", "drive-at", "drive --speed -3", "drive --speed"}) {
        auto e = game.run(std::string("load\nstage 3\n") + bad + "\n");
        EXPECT_EQ(e.exitCode, 1) << bad << "\n" << e.out;
    }
}

}  // namespace
}  // namespace simtest
