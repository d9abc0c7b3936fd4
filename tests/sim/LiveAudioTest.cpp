// Live audio: played through whatever output SDL opens, or skipped with one line when none opens;
// either way the run and its files are as they are without it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SimRun.h"

namespace simtest {
namespace {

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(LiveAudio, PlaysOrSaysWhyAndLeavesTheRunAlone) {
    GameFolder game;
    game.addStage(41, {{"START", 0}, {"HAIRPINLEFT", 100}, {"FASTRIGHT", 200}, {"FINISH", 900}});
    // "listen" between the reports: anything it changed in the sound player would show in the files.
    const auto script = [](bool listen) {
        return std::string("load\nstage 41\nreport 150 0\n") + (listen ? "listen\n" : "") + "report 250 0\ndrive 0\n";
    };
    auto plain = game.run(script(false));
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::string wav = game.read("callouts.wav"), tsv = game.read("callouts.tsv");
    ASSERT_EQ(count(tsv, "\n"), 3u) << "two calls expected\n" << tsv;

    struct Case {
        const char* driver;  // SDL_AUDIODRIVER
        bool plays;
    } cases[] = {{"dummy", true}, {"no-such-audio-driver", false}};
    for (const auto& c : cases) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        auto r = game.run(script(true));
        unsetenv("SDL_AUDIODRIVER");
        if (r.err.find("built without live audio") != std::string::npos) GTEST_SKIP() << r.err;
        ASSERT_EQ(r.exitCode, 0) << c.driver << "\n" << r.err;
        EXPECT_EQ(game.read("callouts.wav"), wav) << c.driver;
        EXPECT_EQ(game.read("callouts.tsv"), tsv) << c.driver;
        if (c.plays) {
            EXPECT_EQ(count(r.out, "live: playing "), 1u) << r.out;
            EXPECT_EQ(count(r.out, "\nlive "), 1u) << "the call heard so far\n" << r.out;
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(count(r.out, "live"), 0u) << r.out;
            EXPECT_EQ(count(r.err, "\n"), 1u) << r.err;
            EXPECT_EQ(count(r.err, "korvane-sim: no live audio (no audio output: "), 1u) << r.err;
        }
    }
}

}  // namespace
}  // namespace simtest
