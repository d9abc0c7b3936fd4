// The end of a host's session with the plug-in: the process exits as a game's does, with the host's memory
// gone before the plug-in's singletons are destroyed, and a host that unloads its plug-ins finds the
// module's patches, clocks and window procedure still working.
#include <gtest/gtest.h>

#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

class HostEnd : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
    }
    GameFolder game;
};

// Every manager made (the GUI with the editor, damage and camera windows, the co-driver on a driven stage):
// a host access from any destructor at exit ends the run with a signal instead of code 0.
TEST_F(HostEnd, TheProcessExitsWithoutTouchingTheHostsMemoryOnceItIsGone) {
    const std::string script = scenario("clean-end.sim");
    ASSERT_FALSE(script.empty());
    auto r = game.run(script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("FAULT"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("host memory stays accessible"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("game mode 0"), std::string::npos) << r.out;
}

// After the object's deleting destruction (flag 1: its memory freed) and dlclose, the module stays mapped:
// the co-driver calls out (the position listener), the replay runs on the plug-in's clock slots, a
// double-click through its window procedure opens the editor and the frame call draws it.
TEST_F(HostEnd, AHostUnloadingThePlugInLeavesItsHooksWorking) {
    auto r = game.run(
        "clock manual\nwindow\nload\nstage 1\nframes 1\n"
        "slot 0 1\nunload\n"
        "drive 100\nreplay-start\nreplay-for 1\n"
        "dblclick 5 470\nmove 6 471\nframes 2\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const size_t unloaded = r.out.find("unloaded: the module stays mapped");
    ASSERT_NE(unloaded, std::string::npos) << r.out;
    const std::string after = r.out.substr(unloaded);
    EXPECT_NE(after.find("summary: calls 2,"), std::string::npos) << after;
    EXPECT_NE(after.find("replay clock 1.000 s"), std::string::npos) << after;
    EXPECT_NE(after.find("paceNoteRoot/root/PaceNoteList TaharezLook/FrameWindow visible"), std::string::npos)
        << after;
}

}  // namespace
}  // namespace simtest
