// Replay time control on a stand-in host: the scaled clocks read the host's own clocks through the
// import slots as they were before patching, so a fake clock in the slots controls real time here.
#include <gtest/gtest.h>

#include <vector>

#include "../support/FakeHost.h"
#include "core/GameMode.h"
#include "core/ReplayTime.h"

namespace {

using rbr::TimeScaler;
using testsupport::FakeHost;

// A process-wide fake clock: counter and tick both read nanos(). counter gives that value as it
// is, and tick gives whole milliseconds truncated to 32 bits.
struct FakeClock {
    static int64_t& nanos() {
        static int64_t n = 0;
        return n;
    }
    static int32_t counter(int64_t* out) {
        *out = nanos();
        return 1;
    }
    static uint32_t tick() { return static_cast<uint32_t>(nanos() / 1000000); }
};

class ReplayTime : public ::testing::Test {
protected:
    ReplayTime() {
        // Each test starts the fake clock at 5 s and points the host's counter and tick imports at
        // it.
        FakeClock::nanos() = 5000000000;
        host.code.exeCounterImport = reinterpret_cast<void*>(&FakeClock::counter);
        host.code.exeTickImport = reinterpret_cast<void*>(&FakeClock::tick);
    }
    FakeHost host;
};

TEST_F(ReplayTime, ClocksScaleOnlyInAReplayWithAUsefulSpeed) {
    struct Case {
        float speed;
        int32_t mode;
        int64_t expectMs;
    };
    // Only Replay mode with a positive speed scales: one real second becomes speed seconds, so 0.5
    // gives 500 ms. Speed 0, a negative speed and Driving mode all leave 1000 ms.
    const Case cases[] = {{0.5f, rbr::gamemode::Replay, 500}, {0.5f, rbr::gamemode::Driving, 1000},
                          {2.0f, rbr::gamemode::Replay, 2000}, {1.0f, rbr::gamemode::Replay, 1000},
                          {0.0f, rbr::gamemode::Replay, 1000}, {-1.0f, rbr::gamemode::Replay, 1000}};
    for (const Case& c : cases) {
        host.image.gameMode = c.mode;
        TimeScaler scaler;
        scaler.setSpeed(c.speed);
        int64_t before = 0, after = 0;
        scaler.scaledCounter(&before);
        const uint32_t tickBefore = scaler.scaledTickCount();
        FakeClock::nanos() += 1000000000;
        scaler.scaledCounter(&after);
        EXPECT_EQ((after - before) / 1000000, c.expectMs) << "speed " << c.speed << " mode " << c.mode;
        EXPECT_EQ(scaler.scaledTickCount() - tickBefore, uint32_t(c.expectMs)) << "speed " << c.speed;
    }
}

TEST_F(ReplayTime, ScaledClocksStayContinuousAcrossSpeedChangesAndTickWraps) {
    host.image.gameMode = rbr::gamemode::Replay;
    // 0xFFFFFFF0 ms sits 16 ms below 2^32, so advancing 32 ms wraps the 32-bit tick; unsigned
    // subtraction still gives 32.
    FakeClock::nanos() = int64_t(0xFFFFFFF0u) * 1000000;  // 16 ms before the tick count wraps
    TimeScaler scaler;
    const uint32_t start = scaler.scaledTickCount();
    FakeClock::nanos() += 32 * 1000000;
    EXPECT_EQ(scaler.scaledTickCount() - start, 32u);  // through the wrap
    scaler.setSpeed(0.5f);
    FakeClock::nanos() += 100 * 1000000;
    // 32 ms at full speed plus 100 ms at half speed gives 32 + 50 = 82.
    EXPECT_EQ(scaler.scaledTickCount() - start, 82u);
    // Leaving Replay resumes full speed from the scaled value, not from real time: 82 + 100 = 182.
    host.image.gameMode = rbr::gamemode::Driving;
    FakeClock::nanos() += 100 * 1000000;
    EXPECT_EQ(scaler.scaledTickCount() - start, 182u);  // behind the real clock by what was scaled away
}

// Counts pauseSounds calls by flag: index 1 counts pausing, index 0 counts resuming.
int g_pauseSoundsCalls[2];

TEST_F(ReplayTime, PauseSavesTheMotionValuesAndResumeRestoresThem) {
    host.image.functions.pauseSounds = [](int32_t flag) { ++g_pauseSoundsCalls[flag ? 1 : 0]; };
    g_pauseSoundsCalls[0] = g_pauseSoundsCalls[1] = 0;
    auto& replay = host.image.replay;
    // A playing replay with four motion values: pausing should zero them and keep a copy that
    // resuming puts back.
    replay = {rbr::kReplayPlaying, {1.5f, -2.f, 3.25f, 4.f}, 0};
    rbr::toggleReplayPause(replay);
    EXPECT_EQ(replay.state, rbr::kReplayPaused);
    EXPECT_EQ(replay.motion[0], 0.f);
    EXPECT_EQ(replay.motion[3], 0.f);
    EXPECT_EQ(g_pauseSoundsCalls[1], 1);
    ASSERT_TRUE(rbr::replayPause());
    // The host plays on by itself while the record is kept: the next pause still pauses its sounds.
    replay.state = rbr::kReplayPlaying;
    rbr::toggleReplayPause(replay);
    EXPECT_EQ(replay.state, rbr::kReplayPaused);
    EXPECT_EQ(g_pauseSoundsCalls[1], 2) << "every change from playing to paused pauses the sounds";
    rbr::toggleReplayPause(replay);
    EXPECT_EQ(replay.state, rbr::kReplayPlaying);
    EXPECT_EQ(std::vector<float>(replay.motion, replay.motion + 4), (std::vector<float>{1.5f, -2.f, 3.25f, 4.f}));
    EXPECT_EQ(g_pauseSoundsCalls[0], 1);
    EXPECT_FALSE(rbr::replayPause());
    // A state that is neither playing nor paused is left alone, and no pause is recorded.
    replay.state = 3;  // neither playing nor paused
    rbr::toggleReplayPause(replay);
    EXPECT_EQ(replay.state, 3);
    EXPECT_FALSE(rbr::replayPause());
}

TEST(FramePosition, FindsTheFractionalFrameOfALocation) {
    rbr::abi::HostFrame frames[3]{};
    frames[0].location = 0;
    frames[1].location = 1;
    frames[2].location = 2;
    // Frames sit at locations 0, 1 and 2, so a location between two frames gives a fractional
    // index (1.5 gives 1.5). Locations beyond the last frame or below the first give 0.
    const std::pair<float, float> cases[] = {{1.5f, 1.5f}, {2.f, 2.f}, {1.f, 1.f}, {5.f, 0.f}, {0.f, 0.f}, {-1.f, 0.f}};
    for (auto [location, expect] : cases) EXPECT_FLOAT_EQ(rbr::framePosition(frames, 3, location), expect) << location;
    // With a single frame the result is 0, even for a location past that frame.
    EXPECT_EQ(rbr::framePosition(frames, 1, 0.5f), 0.f);
}

// A recorded run of frames 1 m apart with a replay cursor the host's step moves.
struct FakeReplay {
    // The host callbacks are capture-less lambdas, so they reach the current fake through this
    // static pointer.
    static FakeReplay*& active() {
        static FakeReplay* r = nullptr;
        return r;
    }
    std::vector<rbr::abi::HostFrame> frames = std::vector<rbr::abi::HostFrame>(11);
    int cursor = 0, steps = 0, restarts = 0, seekEnds = 0;
    bool soundLinkedWhileStepping = false;
    rbr::abi::HostCar car{};
    rbr::abi::HostListener soundNode{};
    rbr::abi::HostFunctions* functions = nullptr;
};

TEST_F(ReplayTime, SeekMovesAPausedReplayWithItsSoundDetachedAndLeavesItPaused) {
    FakeReplay fake;
    FakeReplay::active() = &fake;
    fake.functions = &host.image.functions;
    for (int i = 0; i < 11; ++i) fake.frames[i].location = float(i);
    host.image.frames = fake.frames.data();
    host.image.frameCount = 11;
    host.image.currentStage = &host.stage;
    host.image.car = &fake.car;
    auto& f = host.image.functions;
    // The stage location is taken as the raw position unchanged, so frame index and location are
    // equal.
    f.stageLocation = [](rbr::abi::HostStage*, float raw) { return raw; };
    f.replayStep = [] {
        auto* r = FakeReplay::active();
        ++r->steps;
        if (r->soundNode.list) r->soundLinkedWhileStepping = true;
        r->car.rawPosition = float(++r->cursor);
        // Each step moves the cursor and the car on by one, and reports 1 once the next frame
        // would be past the last of the 11.
        return int32_t(r->cursor + 1 >= 11 ? 1 : 0);
    };
    f.replayRestart = [] {
        auto* r = FakeReplay::active();
        ++r->restarts;
        r->cursor = 0;
        r->car.rawPosition = 0;
    };
    f.replaySeekEnd = [] { ++FakeReplay::active()->seekEnds; };
    // Detaching unlinks the sound node from its list if it is linked and returns it, so the test
    // can check that it was linked again afterwards.
    f.detachReplaySound = []() -> rbr::abi::HostListener* {
        auto& node = FakeReplay::active()->soundNode;
        if (!node.list) return nullptr;
        FakeReplay::active()->functions->unlinkListener(&node);
        return &node;
    };
    f.listenerInit(&fake.soundNode);
    f.addListener(&host.image.lists.replaySound, &fake.soundNode);
    auto& replay = host.image.replay;

    replay.state = rbr::kReplayPlaying;
    // A playing replay is not sought: the call returns 1 and takes no step.
    EXPECT_EQ(rbr::seekReplay(replay, 5.f), 1);
    EXPECT_EQ(fake.steps, 0);

    replay.state = rbr::kReplayPaused;
    fake.cursor = 2;
    fake.car.rawPosition = 2;
    EXPECT_EQ(rbr::seekReplay(replay, 6.5f), 0);  // forward: steps on from where it is
    EXPECT_EQ(fake.cursor, 6);
    EXPECT_EQ(fake.restarts, 0);
    EXPECT_EQ(replay.state, rbr::kReplayPaused);
    // The sound was off its list during every step and back on replaySound afterwards.
    EXPECT_FALSE(fake.soundLinkedWhileStepping);
    EXPECT_EQ(fake.soundNode.list, &host.image.lists.replaySound);

    EXPECT_EQ(rbr::seekReplay(replay, 3.f), 0);  // backward: from the start
    EXPECT_EQ(fake.restarts, 1);
    EXPECT_EQ(fake.cursor, 3);

    // 50 lies beyond the last frame at 10; the call returns 2 and seeks the host to the end once.
    EXPECT_EQ(rbr::seekReplay(replay, 50.f), 2);  // not covered: position 0, behind the car, no step
    EXPECT_EQ(fake.cursor, 0);
    EXPECT_EQ(fake.seekEnds, 1);

    host.image.car = nullptr;
    // Without a car to read the position from, the seek also returns 2.
    EXPECT_EQ(rbr::seekReplay(replay, 4.f), 2);
    FakeReplay::active() = nullptr;
}

}  // namespace
