#pragma once
// Replay time control. The host's executable and its graphics DLL read the time through their import
// slots of the performance counter and the tick count; pointing those four slots at scaled clocks
// makes a replay play slower or faster. Also pausing a replay and moving a paused replay.
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/CodePatch.h"
#include "core/SpinLock.h"
#include "core/host/HostRecords.h"

namespace rbr {

class TimeScaler {
public:
    // Starts both sums at the real clocks. Installs nothing: timeScaler() does that for the instance.
    TimeScaler();

    void setSpeed(float factor) { speed_.store(factor, std::memory_order_relaxed); }
    float speed() const { return speed_.load(std::memory_order_relaxed); }

    // The replaced clocks: the real increments, scaled while the host is in a replay. Any host thread may
    // call them: each clock reads the real one and updates its sums under its own lock, so a reader never
    // sees half of a 64-bit sum (two stores on the 32-bit DLL), no increment is lost and a clock never goes
    // back.
    int32_t scaledCounter(int64_t* out);
    uint32_t scaledTickCount();

    // Points the four import slots at the process-wide instance's clocks (each patch applied once).
    void install();

private:
    int64_t readCounter();
    uint32_t readTick();
    // The speed to apply now: 1 outside a replay or for a speed that does not scale.
    float scalingFactor() const;

    std::atomic<float> speed_{1.0f};
    SpinLock counterLock_, tickLock_;
    int64_t lastCounter_ = 0, counterSum_ = 0, counterFrequency_ = 0;
    uint32_t lastTick_ = 0, tickSum_ = 0;
    // What the slots held before the patches: the real clocks the scaled ones read.
    void* realCounter_ = nullptr;
    void* realTick_ = nullptr;
    std::unique_ptr<CodePatch> patches_[4];
};

// The process-wide scaler, installed at the first call.
TimeScaler& timeScaler();

// The four host replay-motion values saved while a replay is paused; none while it plays.
struct ReplayPause {
    float motion[4];
};
std::unique_ptr<ReplayPause>& replayPause();

// Host replay states.
inline constexpr int32_t kReplayPlaying = 2;
inline constexpr int32_t kReplayPaused = 4;

// Playing <-> paused; other states are left alone.
void toggleReplayPause(abi::HostReplay& replay);
// Writes saved motion values back and forgets them (the replay state itself stays).
void restoreReplayMotion(abi::HostReplay& replay);

// Moves a paused replay to a stage location and leaves it paused. 1 when not paused, 2 for a location
// without a frame position or without a replay car, else the host's last step result.
int32_t seekReplay(abi::HostReplay& replay, float location);

// The fractional position of a stage location among the recorded frames; 0 when not covered.
float framePosition(float location);
float framePosition(const abi::HostFrame* frames, int32_t count, float location);

}  // namespace rbr
