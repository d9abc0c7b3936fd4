// The replaced clocks called from a second host thread while the game thread changes the replay's speed,
// pauses it and leaves it: every value a thread reads is monotonic and within one scaled step of the last,
// and with nothing scaled no increment is lost. Built alone under ThreadSanitizer too (`./dev test`).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "../unit/support/HostStandIn.h"
#include "core/GameMode.h"
#include "core/ReplayTime.h"

namespace {

using rbr::TimeScaler;

// The host's real clocks: each reading moves them on by one step, whichever thread reads.
constexpr int64_t kStep = 1000;  // counts per reading
struct StepClock {
    static std::atomic<int64_t>& counts() {
        static std::atomic<int64_t> n{0};
        return n;
    }
    static int32_t RBR_STDCALL counter(int64_t* out) {
        *out = counts().fetch_add(kStep) + kStep;
        return 1;
    }
    static uint32_t RBR_STDCALL tick() { return static_cast<uint32_t>(counts().fetch_add(kStep) + kStep); }
};

class ClockThreads : public ::testing::Test {
protected:
    ClockThreads() {
        // Just below 2^32, so the 64-bit sum crosses into its high half while the threads read it: a sum read
        // half before and half after a carry is off by 2^32.
        StepClock::counts() = (int64_t(1) << 32) - 50 * kStep;
        host.code.exeCounterImport = reinterpret_cast<void*>(&StepClock::counter);
        host.code.exeTickImport = reinterpret_cast<void*>(&StepClock::tick);
    }
    testsupport::HostStandIn host;
};

struct Readings {
    std::vector<int64_t> counter;
    std::vector<uint32_t> tick;
};

void read(TimeScaler& scaler, int n, Readings& into) {
    for (int i = 0; i < n; ++i) {
        int64_t v = 0;
        scaler.scaledCounter(&v);
        into.counter.push_back(v);
        into.tick.push_back(scaler.scaledTickCount());
    }
}

// Between two readings of one thread the other thread may have read the clock any number of times, each
// reading adding at most twice a step (the fastest speed used): so a difference is bounded by the readings
// made in all, far below the 2^32 of a torn value.
void expectSteady(const Readings& r, int64_t readingsInAll, const char* who) {
    const int64_t bound = 2 * kStep * readingsInAll;
    for (size_t i = 1; i < r.counter.size(); ++i) {
        const int64_t d = r.counter[i] - r.counter[i - 1];
        ASSERT_GE(d, 0) << who << ": the counter went back at reading " << i;
        ASSERT_LE(d, bound) << who << ": the counter jumped by " << d << " at reading " << i;
        const uint32_t t = r.tick[i] - r.tick[i - 1];  // the tick count is 32-bit: it may wrap, never go back
        ASSERT_LE(int64_t(t), bound) << who << ": the tick count went back or jumped at reading " << i;
    }
}

TEST_F(ClockThreads, ASecondThreadReadsSteadyClocksWhileReplaysChangeSpeedAndPause) {
    host.image.gameMode = rbr::gamemode::Replay;
    TimeScaler scaler;
    constexpr int kReadings = 20000;
    std::atomic<bool> started{false};
    Readings other, game;
    std::thread reader([&] {
        started = true;
        read(scaler, kReadings, other);
    });
    while (!started) std::this_thread::yield();
    // The game thread: speeds of the replay menu, a pause (speed kept, the host's replay stopped), the
    // drive after it, each while both threads read.
    const float speeds[] = {0.5f, 2.0f, 1.0f, 0.25f, 1.75f};
    const int32_t modes[] = {rbr::gamemode::Replay, rbr::gamemode::Replay, rbr::gamemode::Driving};
    host.image.replay.state = rbr::kReplayPlaying;
    host.image.functions.pauseSounds = [](int32_t) {};
    for (int round = 0; round < 200; ++round) {
        scaler.setSpeed(speeds[round % 5]);
        // The host's game thread stores its mode in one aligned store, as x86 code does.
        __atomic_store_n(&host.image.gameMode, modes[round % 3], __ATOMIC_RELAXED);
        if (round % 10 == 0) rbr::toggleReplayPause(host.image.replay);
        read(scaler, 50, game);
    }
    reader.join();
    const int64_t inAll = 2 * (kReadings + 200 * 50);
    expectSteady(other, inAll, "second thread");
    expectSteady(game, inAll, "game thread");
}

TEST_F(ClockThreads, NoIncrementIsLostWhenTwoThreadsReadUnscaledClocks) {
    host.image.gameMode = rbr::gamemode::Driving;
    TimeScaler scaler;
    int64_t first = 0;
    scaler.scaledCounter(&first);
    const int64_t realFirst = StepClock::counts();
    Readings a, b;
    std::thread reader([&] { read(scaler, 10000, a); });
    read(scaler, 10000, b);
    reader.join();
    int64_t last = 0;
    scaler.scaledCounter(&last);
    // Unscaled, the sum moved exactly as far as the real clock did, however the readings interleaved (the
    // tick readings moved the shared real clock too).
    EXPECT_EQ(last - first, StepClock::counts() - realFirst);
}

}  // namespace
