// Long sessions: cycles of stage loads, drives, replays, game-mode changes and editor actions leave
// the host as they found it, and every drive or replay keeps its own outputs.
#include <gtest/gtest.h>

#include <filesystem>

#include "SimRun.h"

namespace simtest {
namespace {

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The end of the last call in a timeline (start + seconds), in seconds since the run began.
double speakingUntil(const std::string& tsv) {
    double until = 0;
    for (const auto& row : Tsv(tsv).rows())
        if (row["start"] != "-") until = std::max(until, row.number("start") + row.number("seconds"));
    return until;
}

double wavSeconds(const std::string& wav) { return wav.size() < 44 ? -1 : (wav.size() - 44) / 2 / 22050.0; }

// The real plug-in on the demo stages, with the default voice: the short soak of the test suite (the
// long one is the soak benchmark).
TEST(Soak, ThePlugInLeavesTheHostAsItWasAfterEveryCycle) {
    GameFolder game;
    ASSERT_TRUE(std::filesystem::exists(game.file("Maps/stage03.dls"))) << "the demo stages are not built";
    auto r = game.run("soak 3 300\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_EQ(count(r.out, "\nsoak cycle "), 3u) << r.out;
    EXPECT_NE(r.out.find("soak: 3 cycles, host blocks and listener nodes the same after every cycle\n"),
              std::string::npos);
    EXPECT_EQ(count(r.out, "menu import-btb: done\n"), 3u);

    // Six runs (a drive and a replay a cycle), each written alone: a drive's mix ends with its own
    // last call, counted from the run's start, however long the session was before it.
    for (int n = 1; n <= 6; ++n) {
        const std::string run = "callouts-" + std::to_string(n);
        const std::string tsv = game.read(run + ".tsv"), wav = game.read(run + ".wav");
        ASSERT_EQ(tsv.rfind("time\t", 0), 0u) << run;
        if (n % 2 == 1) {
            EXPECT_GT(count(tsv, "\n"), 2u) << run << ": calls in the drive\n" << tsv;
            EXPECT_NEAR(wavSeconds(wav), speakingUntil(tsv), 0.01) << run;
        } else {
            EXPECT_EQ(count(tsv, "\n"), 1u) << run << ": replays are muted\n" << tsv;
            EXPECT_EQ(wavSeconds(wav), 0) << run;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(game.file("callouts-7.tsv")));
    // The copies hold the last run that called anything: the last drive, not its muted replay.
    EXPECT_EQ(game.read("callouts.tsv"), game.read("callouts-5.tsv"));
    EXPECT_EQ(game.read("callouts.wav"), game.read("callouts-5.wav"));
}

TEST(Soak, GrowthOfTheHostsStateFailsTheSoak) {
    // A cycle changes the game mode six times (13, 1, 2, 1, 8, 0) and loads one stage; the stage's
    // table is the one block the host itself keeps.
    struct Case {
        int action;
        const char* afterCycle2;
        const char* afterCycle1;
    } cases[] = {
        {9, "host blocks 13,", "host blocks 7,"},  // a block kept at every game-mode change
        {10, "listeners position 3 ", "listeners position 2 "},  // a position node more at every stage load
    };
    for (const auto& c : cases) {
        GameFolder game;
        game.usePlugin(KORVANE_SIM_PROBE);
        auto r = game.run("load\nslot 5 7\nslot 5 " + std::to_string(c.action) + "\nsoak 3 20\n");
        EXPECT_EQ(r.exitCode, 1) << c.action << "\n" << r.out;
        EXPECT_EQ(count(r.out, "\nsoak cycle "), 2u) << r.out;
        const auto grew = r.err.find("soak cycle 2: the host's state changed: "), before = r.err.find("; after cycle 1: ");
        ASSERT_NE(grew, std::string::npos) << r.err;
        ASSERT_NE(before, std::string::npos) << r.err;
        EXPECT_NE(r.err.substr(grew, before - grew).find(c.afterCycle2), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.afterCycle1, before), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace simtest
