#include "core/ReplayTime.h"

#include <cmath>
#include <mutex>

#include "core/GameMode.h"
#include "core/host/Host.h"
#include "core/host/HostAbi.h"
#include "platform/Clock.h"
#include "platform/FloatEnvironment.h"
#include "platform/ProcessExit.h"

namespace rbr {

namespace {

using abi::CounterFn;
using TickFn = abi::TickCountFn;

int32_t RBR_STDCALL scaledCounterEntry(int64_t* out) {
    const platform::OwnFloatEnvironment floats;
    return timeScaler().scaledCounter(out);
}
uint32_t RBR_STDCALL scaledTickEntry() {
    const platform::OwnFloatEnvironment floats;
    return timeScaler().scaledTickCount();
}

}  // namespace

TimeScaler::TimeScaler() {
    // Read the slots before anything patches them: they hold the host's real clocks.
    realCounter_ = hostPatchSiteTarget(HostPatchSite::ExeCounterImport);
    realTick_ = hostPatchSiteTarget(HostPatchSite::ExeTickImport);
    counterFrequency_ = platform::performanceFrequency();
    lastCounter_ = counterSum_ = readCounter();
    lastTick_ = tickSum_ = readTick();
    // The host's places are worked out at their first use: here, on the game thread, before the clocks are
    // replaced and any host thread can call them.
    (void)scalingFactor();
}

int64_t TimeScaler::readCounter() {
    int64_t now = 0;
    bool ok = realCounter_ ? reinterpret_cast<CounterFn>(realCounter_)(&now) != 0 : platform::performanceCounter(now);
    return ok ? now : static_cast<int64_t>(readTick());
}

uint32_t TimeScaler::readTick() {
    return realTick_ ? reinterpret_cast<TickFn>(realTick_)() : platform::tickCount();
}

float TimeScaler::scalingFactor() const {
    // The game mode is looked up on every read: its place may lie behind a host pointer.
    const float speed = this->speed();
    return gameMode() == gamemode::Replay && speed > 0.0f && speed != 1.0f ? speed : 1.0f;
}

int32_t TimeScaler::scaledCounter(int64_t* out) {
    const float factor = scalingFactor();
    std::lock_guard<SpinLock> hold(counterLock_);
    // Read inside the lock: a reading taken before another thread's later one would count backwards.
    const int64_t now = readCounter();
    int64_t delta = now - lastCounter_;
    lastCounter_ = now;
    if (factor != 1.0f) delta = static_cast<int64_t>(static_cast<double>(factor) * static_cast<double>(delta));
    counterSum_ += delta;
    if (out) *out = counterSum_;
    return 1;
}

uint32_t TimeScaler::scaledTickCount() {
    const float factor = scalingFactor();
    std::lock_guard<SpinLock> hold(tickLock_);
    const uint32_t now = readTick();
    uint32_t delta = now - lastTick_;  // unsigned: a wrap still gives the true difference
    lastTick_ = now;
    if (factor != 1.0f) delta = static_cast<uint32_t>(static_cast<double>(factor) * delta);
    tickSum_ += delta;
    return tickSum_;
}

void TimeScaler::install() {
    void* counter = reinterpret_cast<void*>(&scaledCounterEntry);
    void* tick = reinterpret_cast<void*>(&scaledTickEntry);
    const HostPatchSite sites[4] = {HostPatchSite::ExeCounterImport, HostPatchSite::DllCounterImport,
                                    HostPatchSite::ExeTickImport, HostPatchSite::DllTickImport};
    void* const* targets[4] = {&counter, &counter, &tick, &tick};
    bool refused = false;
    for (int i = 0; i < 4; ++i) {
        if (patches_[i]) continue;
        patches_[i] = hostPatch(sites[i], targets[i], sizeof(void*));
        if (patches_[i] && !patches_[i]->siteMatches() && !refused) {
            refused = true;
            reportRefusedPatch(sites[i], "the replay speed control");
        }
    }
    // The clocks change together or not at all: a replay at half speed in the executable and at full
    // speed in its graphics DLL would be worse than none.
    if (refused) return;
    for (auto& patch : patches_)
        if (patch) patch->apply();
}

TimeScaler& timeScaler() {
    static TimeScaler* scaler = [] {
        static TimeScaler instance;
        [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
        instance.install();
        return &instance;
    }();
    return *scaler;
}

std::unique_ptr<ReplayPause>& replayPause() {
    static std::unique_ptr<ReplayPause> pause;
    return pause;
}

namespace {
// The player's state and its four motion values, where the host's profile puts them.
int32_t* stateOf(abi::HostReplay&) { return hostValueAs<int32_t>(HostValue::ReplayState); }
float* motionOf(abi::HostReplay&) { return hostValueAs<float>(HostValue::ReplayMotion); }
}  // namespace

void restoreReplayMotion(abi::HostReplay& replay) {
    std::unique_ptr<ReplayPause>& pause = replayPause();
    float* motion = motionOf(replay);
    if (!pause || !motion) return;
    for (int i = 0; i < 4; ++i) motion[i] = pause->motion[i];
    pause.reset();
}

void toggleReplayPause(abi::HostReplay& replay) {
    std::unique_ptr<ReplayPause>& pause = replayPause();
    int32_t* state = stateOf(replay);
    float* motion = motionOf(replay);
    if (!state || !motion) return;
    if (*state == kReplayPlaying) {
        *state = kReplayPaused;
        if (!pause) {
            pause = std::make_unique<ReplayPause>();
            for (int i = 0; i < 4; ++i) {
                pause->motion[i] = motion[i];
                motion[i] = 0.0f;
            }
        }
        // Also when a record is left from a pause the host ended by itself: its sounds play again.
        pauseSounds(1);
    } else if (*state == kReplayPaused) {
        if (pause) {
            restoreReplayMotion(replay);
            pauseSounds(0);
        }
        *state = kReplayPlaying;
    }
}

float framePosition(const abi::HostFrame* frames, int32_t count, float t) {
    if (!frames || count < 2 || !(t > 0.0f)) return 0.0f;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const float a = frames[i].location, b = frames[i + 1].location;
        if (t == a) return static_cast<float>(i);
        if (t == b) return static_cast<float>(i + 1);
        if (a < t && t < b) return static_cast<float>(i) + (t - a) / (b - a);
    }
    return 0.0f;
}

float framePosition(float location) {
    int32_t count = 0;
    const abi::HostFrame* frames = recordedFrames(count);
    return framePosition(frames, count, location);
}

int32_t seekReplay(abi::HostReplay& replay, float location) {
    int32_t* state = stateOf(replay);
    if (!state || *state != kReplayPaused) return 1;
    const float target = framePosition(location);
    const std::optional<float> raw = carRawPosition();
    abi::HostStage* stage = currentStage();
    if (target < 0.0f || !raw || !stage) return 2;
    const float here = framePosition(stageLocation(stage, *raw));
    int64_t frame = static_cast<int64_t>(std::floor(here));
    if (target < here) {
        replayRestart();
        frame = 0;
    } else {
        *state = kReplayPlaying;
    }
    // The replay's own sounds stay quiet while frames are skipped.
    abi::HostListener* soundNode = detachReplaySound();
    int32_t result = 2;
    int32_t count = 0;
    recordedFrames(count);
    while (frame + 1 < count && frame + 1 <= target) {
        result = replayStep();
        ++frame;
        if (result != 0) break;
    }
    if (soundNode) reattachReplaySound(soundNode);
    if (int32_t* now = stateOf(replay)) *now = kReplayPaused;  // looked up again after the host's steps
    if (result == 2) replaySeekEnd();
    return result;
}

}  // namespace rbr
