// Replay time control through the simulated game: the replay reads the time only through the host's
// import slots, so the plug-in's scaled clocks set its pace. The host's real clock is the manual one,
// moved 1/60 s per frame by the script: no sleeps.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "SimRun.h"

namespace simtest {
namespace {

struct ReplayLine {
    float replayClock, stageClock, car;
    int state;
    std::string samples;
};

// Every "replay clock" line of a run with the samples line after it.
std::vector<ReplayLine> replayLines(const std::string& out) {
    std::vector<ReplayLine> lines;
    const std::regex line(
        R"(replay clock ([0-9.]+) s, stage clock ([0-9.]+) s, car at ([0-9.]+) m, state (\d+)[^\n]*\nreplay samples([^\n]*))");
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        lines.push_back({std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3]), std::stoi((*it)[4]), (*it)[5]});
    return lines;
}

class ReplayTime : public testing::Test {
protected:
    GameFolder game;
};

TEST_F(ReplayTime, AtHalfSpeedTheReplayClockAdvancesHalfAsFastAsRealTime) {
    game.addStage(80, {{"START", 0}, {"FINISH", 3000}});
    auto r = game.run("load\nstage 80\ndrive 900\nclock manual\nreplay-start\n"
                      "menu replay-speed 0.5\nreplay-for 2\nmenu replay-speed 1\nreplay-for 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto lines = replayLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_NEAR(lines[0].replayClock, 1.0, 0.02) << r.out;  // 2 s of real time at half speed
    EXPECT_NEAR(lines[0].stageClock, 1.0, 0.04) << r.out;   // the recorded run moved as far
    EXPECT_NEAR(lines[1].replayClock, 2.0, 0.02) << r.out;  // then at full speed again
    EXPECT_NEAR(lines[1].stageClock, 2.0, 0.04) << r.out;
}

TEST_F(ReplayTime, PauseFreezesTheCarAndASeekWhilePausedSkipsTheNotesBehind) {
    game.addStage(81, {{"START", 0}, {"HAIRPINLEFT", 500}, {"HAIRPINLEFT", 1000}, {"HAIRPINLEFT", 1500},
                       {"EASYRIGHT", 2200}, {"FINISH", 2800}});
    auto r = game.run("load\nstage 81\ndrive 2700\nmenu mute-replay off\nclock manual\nreplay-start\nreplay-for 1\n"
                      "menu replay-pause\nreplay-for 1\nmenu jump 2000\nreplay-for 1\nstatus\nmenu replay-pause\n"
                      "replay-for 3\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto lines = replayLines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0].state, 2);
    EXPECT_GT(lines[0].car, 1.f);
    EXPECT_EQ(lines[1].state, 4);
    EXPECT_EQ(lines[1].car, lines[0].car) << "a paused replay's car stands";
    EXPECT_EQ(lines[2].state, 4) << "a seek leaves the replay paused";
    EXPECT_NEAR(lines[2].car, 2000, 1.5) << r.out;
    EXPECT_EQ(lines[2].samples, "") << r.out;
    EXPECT_GT(lines[3].car, lines[2].car + 10);
    EXPECT_FALSE(lines[3].samples.empty()) << "the note ahead is called\n" << r.out;
    EXPECT_EQ(lines[3].samples.find("hairpin"), std::string::npos) << "no note behind the seek is called\n" << r.out;
}

}  // namespace
}  // namespace simtest
