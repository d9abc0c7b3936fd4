// Stages, the car, the sound player and replays of the simulated game, seen through the stand-in
// plug-in (which prints position reports or calls each note with a sample of the host's bank).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "SimRun.h"

namespace simtest {
namespace {

// The value after `key` in the simulator's status line.
float statusValue(const std::string& out, const std::string& key) {
    auto at = out.rfind("status ");
    auto k = out.find(" " + key + " ", at);
    return k == std::string::npos ? NAN : std::stof(out.substr(k + key.size() + 2));
}

class GameSession : public testing::Test {
protected:
    GameSession() { game.usePlugin(KORVANE_SIM_PROBE); }
    GameFolder game;
};

TEST_F(GameSession, PositionReportsCarryARawCoordinateTheHostConvertsToMetres) {
    game.addStage(71, {{"START", 0}, {"FASTLEFT", 100}, {"FINISH", 500}});
    auto r = game.run("load\nstage 71\nreport 100 20\nreport 0 0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("probe first arg=13 image=0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("probe first arg=1 image=13\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("probe position raw=1250 metres=100.0 speed=20.0 mode=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("probe position raw=1000 metres=0.0 speed=0.0 mode=1\n"), std::string::npos) << r.out;
}

TEST_F(GameSession, TheDriverAcceleratesOnStraightsAndBrakesForHairpins) {
    game.addStage(72, {{"START", 0}, {"EASYRIGHT", 900}, {"HAIRPINLEFT", 1000}, {"FINISH", 1500}});
    struct Case {
        float driveTo, minSpeed, maxSpeed;
    } cases[] = {
        {40, 15, 20},    // accelerating from the start: about 18 m/s after 40 m
        {700, 40, 50},   // a long straight: near top speed
        {990, 12, 15},   // braking for the hairpin
        {1001, 6.5, 7.5},  // through the hairpin at its speed
    };
    for (auto& c : cases) {
        auto r = game.run("load\nslot 5 7\nstage 72\ndrive " + std::to_string(c.driveTo) + "\nstatus\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        float speed = statusValue(r.out, "m");
        EXPECT_GE(speed, c.minSpeed) << "at " << c.driveTo << "\n" << r.out;
        EXPECT_LE(speed, c.maxSpeed) << "at " << c.driveTo << "\n" << r.out;
    }
}

TEST_F(GameSession, DrivingAStageQueuesTheCallsOneAfterAnotherIntoTheOutputs) {
    game.addStage(73, {{"START", 0}, {"FASTLEFT", 100}, {"EASYRIGHT", 100}, {"HAIRPINLEFT", 400},
                       {"FINISH", 600}});
    auto r = game.run("load\nslot 5 7\nstage 73\ndrive\nstatus\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("drove to 60"), std::string::npos) << r.out;
    EXPECT_EQ(statusValue(r.out, "mode"), 1);

    const Tsv tsv(game.read("callouts.tsv"));
    EXPECT_EQ(tsv.columns(), (std::vector<std::string>{"time", "stage_time", "location", "note", "sample", "start",
                                                       "seconds", "margin"}));
    const auto& rows = tsv.rows();
    ASSERT_EQ(rows.size(), 5u) << game.read("callouts.tsv");  // the five notes
    // FASTLEFT and EASYRIGHT come due in the same report.
    const char* notes[] = {"START@0.0", "FASTLEFT@100.0, EASYRIGHT@100.0", "FASTLEFT@100.0, EASYRIGHT@100.0",
                           "HAIRPINLEFT@400.0", "FINISH@600.0"};
    double speakingUntil = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].cells().size(), 8u);
        EXPECT_EQ(rows[i]["note"], notes[i]);
        EXPECT_EQ(rows[i]["sample"], "bank:CARE");
        double queued = rows[i].number("time"), start = rows[i].number("start"), seconds = rows[i].number("seconds");
        EXPECT_GT(seconds, 0.1);
        EXPECT_NEAR(start, std::max(queued, speakingUntil), 0.002) << "row " << i;
        speakingUntil = start + seconds;
    }
    std::string wav = game.read("callouts.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_NEAR((wav.size() - 44) / 2 / 22050.0, speakingUntil, 0.01);
}

TEST_F(GameSession, ReplayPlaysTheRecordedRunInReplayMode) {
    game.addStage(74, {{"START", 0}, {"FINISH", 200}});
    auto r = game.run("load\nstage 74\ndrive 50\nstatus\nreplay\nstatus\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    float frames = statusValue(r.out, "frames");
    EXPECT_GT(frames, 60);
    EXPECT_NE(r.out.find("probe first arg=8 image=1\n"), std::string::npos);
    EXPECT_NE(r.out.find("replayed to 5"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(" + std::to_string(static_cast<int>(frames)) + " reports)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" metres=0.0 speed=0.1 mode=8\n"), std::string::npos)
        << r.out;  // the replay's first frame
    EXPECT_EQ(statusValue(r.out, "mode"), 8);
}

TEST_F(GameSession, EachDriveOrReplayIsARunWithOutputsOfItsOwn) {
    game.addStage(78, {{"START", 0}, {"FASTLEFT", 100}, {"HAIRPINLEFT", 300}, {"FINISH", 400}});
    auto r = game.run("load\nslot 5 7\nstage 78\ndrive 200\nreplay\nstage 78\ndrive\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("-> callouts-3.wav, callouts-3.tsv (callouts.wav, callouts.tsv)"), std::string::npos) << r.out;
    struct Run {
        const char* notes;  // what the run's timeline names, in order
    } runs[] = {{"START@0.0|FASTLEFT@100.0|"}, {""}, {"START@0.0|FASTLEFT@100.0|HAIRPINLEFT@300.0|FINISH@400.0|"}};
    for (size_t n = 1; n <= 3; ++n) {
        const Tsv tsv(game.read("callouts-" + std::to_string(n) + ".tsv"));
        ASSERT_FALSE(tsv.columns().empty()) << n;
        std::string notes;
        for (const auto& row : tsv.rows()) notes += row["note"] + "|";
        EXPECT_EQ(notes, runs[n - 1].notes) << "run " << n;
        // Times count from the run's start: the first report of a run comes 1/60 s into it.
        if (!tsv.rows().empty()) {
            EXPECT_LT(tsv.rows()[0].number("time"), 0.1) << "run " << n;
        }
    }
    EXPECT_EQ(game.read("callouts.tsv"), game.read("callouts-3.tsv"));

    // The next session in the folder starts its numbering afresh, without the earlier session's runs.
    r = game.run("load\nslot 5 7\nstage 78\ndrive 50\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Tsv(game.read("callouts-1.tsv")).rows().size(), 2u);  // START and FASTLEFT, called 50 m ahead
    EXPECT_FALSE(std::filesystem::exists(game.file("callouts-2.tsv")));
    EXPECT_FALSE(std::filesystem::exists(game.file("callouts-3.wav")));
}

// callouts.wav/.tsv are what a newcomer opens: a run that called nothing (a muted replay) leaves them
// with the last run that did, but never with a run of an earlier session.
TEST_F(GameSession, TheCopiesHoldTheLastRunThatCalledAnything) {
    game.addStage(79, {{"START", 0}, {"FASTLEFT", 100}, {"FINISH", 400}});
    game.addStage(80, {});
    auto r = game.run("load\nslot 5 7\nstage 79\ndrive 200\nreplay\ncallouts\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("-> callouts-2.wav, callouts-2.tsv (callouts.wav, callouts.tsv still hold callouts-1: this "
                         "run called nothing)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Tsv(game.read("callouts-2.tsv")).rows().size(), 0u);
    EXPECT_EQ(Tsv(game.read("callouts.tsv")).rows().size(), 2u);
    EXPECT_EQ(game.read("callouts.tsv"), game.read("callouts-1.tsv"));
    EXPECT_EQ(game.read("callouts.wav"), game.read("callouts-1.wav"));
    const std::string folder = std::filesystem::canonical(game.path()).string();
    EXPECT_NE(r.out.find("== listen to " + folder + "/callouts.wav and read its timeline " + folder +
                         "/callouts.tsv: callouts-1, the drive of stage 79 (2 samples, "),
              std::string::npos)
        << r.out;

    // A new session's first run is written over the copies even when silent: they belong to this session.
    r = game.run("load\ncallouts\nstage 80\ndrive\ncallouts\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("no callouts yet: drive or replay writes them\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("-> callouts-1.wav, callouts-1.tsv (callouts.wav, callouts.tsv)\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(": callouts-1, the drive of stage 80 (0 samples, 0.0 s: no run of this session called "
                         "anything); summary: calls 0"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Tsv(game.read("callouts.tsv")).rows().size(), 0u);
}

TEST_F(GameSession, NonsenseFromThePlugInOrTheScriptCrashesNothing) {
    game.addStage(75, {});
    auto r = game.run(
        "load\nslot 5 8\nstage 75\nreport 300 nan\nreport 100 10\nreport 99999 inf\nreport -5 -1\n"
        "drive 30\nnotes\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("stage 75: Maps/stage75.dls, 0 pace notes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("speed=nan mode=1"), std::string::npos) << r.out;  // NaN reaches the plug-in as is
    const Tsv tsv(game.read("callouts.tsv"));
    ASSERT_EQ(tsv.rows().size(), 3u);
    EXPECT_EQ(tsv.rows()[0]["sample"], "empty");
    EXPECT_EQ(tsv.rows()[1]["sample"], "memory:28 bytes (no audio)");
    EXPECT_EQ(tsv.rows()[2]["sample"], "memory:24 bytes (no audio)");
    EXPECT_NE(r.out.find("callouts 3 samples (3 without audio)"), std::string::npos) << r.out;
}

TEST_F(GameSession, MissingStagesAreScriptErrors) {
    game.addStage(76, {{"START", 0}});
    std::filesystem::remove(game.file("Maps/stage76.dls"));
    game.write("Maps/stage77.dls", "MINAATAD short");
    game.write("Maps/tracks.ini", game.read("Maps/tracks.ini") + "[Map77]\nTrackName=Maps\\stage77\n");
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"stage 78\n", "Maps/tracks.ini names no track for Map78"},
        {"stage 76\n", "cannot open track file Maps/stage76.dls"},
        {"stage 77\n", "track file Maps/stage77.dls: not a track data file"},
        {"drive\n", "no stage loaded"},
    };
    for (auto& c : cases) {
        auto r = game.run(std::string("load\n") + c.script);
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace simtest
