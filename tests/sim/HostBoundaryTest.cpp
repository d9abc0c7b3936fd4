// The simulated host's side of the boundary, seen through a stand-in plug-in: game-mode
// notifications, listener-list semantics and the checks on the plug-in's use of the host.
#include <gtest/gtest.h>

#include "SimRun.h"

namespace simtest {
namespace {

class HostBoundary : public testing::Test {
protected:
    HostBoundary() { game.usePlugin(KORVANE_SIM_PROBE); }
    GameFolder game;
};

TEST_F(HostBoundary, GameModeListenersSeeTheNewModeWhileTheImageStillHoldsTheOld) {
    auto r = game.run("load\nmode 13\nmode 1\nmode 8\nmode 0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The node added for a mode runs only while the image's mode is 1 or 8.
    EXPECT_EQ(r.out,
              "loaded Probe\n"
              "probe first arg=13 image=0\nprobe second arg=13 image=0\ngame mode 13\n"
              "probe first arg=1 image=13\nprobe second arg=1 image=13\ngame mode 1\n"
              "probe first arg=8 image=1\nprobe second arg=8 image=1\nprobe driving-only arg=8 image=1\ngame mode 8\n"
              "probe first arg=0 image=8\nprobe second arg=0 image=8\nprobe driving-only arg=0 image=8\ngame mode 0\n");
}

TEST_F(HostBoundary, UnlinkedNodeIsNoLongerCalled) {
    auto r = game.run("load\nslot 5 5\nmode 13\nlisteners\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("probe first"), std::string::npos);
    EXPECT_NE(r.out.find("probe second arg=13"), std::string::npos);
    EXPECT_NE(r.out.find("listeners gameMode 2\n"), std::string::npos) << r.out;
}

TEST_F(HostBoundary, EmptyingAListCallsEachNodesDestructorAndForgetsTheNode) {
    auto r = game.run("load\nmode 13\ndrop-listeners gameMode\nlisteners\nmode 1\ndrop-listeners nothing\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("-:6: usage: drop-listeners "), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("game mode 13\n"
                         "probe destroyed first flags=0\nprobe destroyed second flags=0\n"
                         "probe destroyed driving-only flags=0\ndropped gameMode 3\n"
                         "listeners position 1\nlisteners gameMode 0\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("probe first arg=1 "), std::string::npos) << "a dropped node was called\n" << r.out;
}

TEST_F(HostBoundary, MisuseOfTheHostFailsTheRun) {
    struct Case {
        int action;
        int exitCode;
        const char* message;
    } cases[] = {
        {3, 0, ""},  // a host block freed once is fine
        {1, 3, "host free of a block the host did not allocate"},
        {2, 3, "host free of a block freed before"},
        {4, 3, "an exception escaped from the plug-in's slot into the host"},
        {6, 3, "listener node added while it is still in a list"},
    };
    for (auto& c : cases) {
        auto r = game.run("load\nslot 5 " + std::to_string(c.action) + "\nallocs\n");
        EXPECT_EQ(r.exitCode, c.exitCode) << "action " << c.action << "\n" << r.err;
        if (*c.message)
            EXPECT_NE(r.err.find(std::string("FAULT: ") + c.message), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("allocs live 0 "), std::string::npos) << "the run goes on after a fault\n" << r.out;
    }
}

TEST_F(HostBoundary, ScriptErrorsNameTheLine) {
    auto r = game.run("echo ok\nfrobnicate\necho never\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "ok\n");
    EXPECT_NE(r.err.find("-:2: unknown command 'frobnicate'"), std::string::npos) << r.err;
}

// A command called wrongly answers with its usage as --help lists it, whichever part of the simulator
// it belongs to, then the values its arguments take.
TEST_F(HostBoundary, AWrongCallAnswersWithTheUsageHelpLists) {
    const std::string help = game.runProgram({"--help"}).out;
    struct Case {
        const char* line;
        const char* usage;
        const char* detail;  // "" when none
    } cases[] = {
        {"quit now", "quit [CODE]", ""},
        {"slot", "slot N [ARG...]", " (N in 0-8 and at most six numbers)"},
        {"stage x", "stage N", " (0-99)"},
        {"drive-at", "drive-at SPEED [METRES]", ""},
        {"camera 12", "camera N", " (0 to 11)"},
        {"wheel 999", "wheel N", " (-273..273)"},
        {"release 1 2 up", "release X Y [left|right|middle]", ""},
        {"soak 0", "soak CYCLES [METRES]", " (CYCLES and METRES above 0)"},
    };
    for (const auto& c : cases) {
        const std::string listed = std::string("\n  ") + c.usage;  // then its help, beside it or below
        EXPECT_TRUE(help.find(listed + " ") != std::string::npos || help.find(listed + "\n") != std::string::npos)
            << c.usage << "\n" << help;
        auto r = game.run(std::string("echo ok\n") + c.line + "\n");
        EXPECT_EQ(r.exitCode, 1) << c.line;
        EXPECT_NE(r.err.find(std::string("-:2: usage: ") + c.usage + c.detail + "\n"), std::string::npos)
            << c.line << "\n" << r.err;
    }
}

// The player's plug-in after the host dropped its nodes (as at the host's teardown): none of its listeners
// is called again, and its own teardown, which unlinks nodes no longer in a list, is no fault.
TEST(HostTeardown, ThePlugInGoesOnWithoutTheNodesTheHostDropped) {
    GameFolder game;
    auto r = game.run("load\nstage 1\ndrop-listeners all\nlisteners\ndrive 300\nmode 0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* list : {"position", "gameMode", "camera", "cameraSwitch", "damage", "replaySound"})
        EXPECT_NE(r.out.find(std::string("listeners ") + list + " 0\n"), std::string::npos) << list << "\n" << r.out;
    EXPECT_NE(r.out.find("summary: calls 0,"), std::string::npos) << "the co-driver still heard the car\n" << r.out;
}

}  // namespace
}  // namespace simtest
