#include "world/ReplayClock.h"

#include <time.h>

#include <cmath>

#include "world/Car.h"
#include "host/EventHub.h"
#include "host/HostMemory.h"
#include "host/StackCheck.h"
#include "world/Session.h"

namespace sim {

namespace {

bool g_manual = false;
int64_t g_manualNanos = 0;
int64_t g_offset = 0;  // keeps the clock continuous across switches

int64_t monotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Replay {
    int64_t lastCounter = 0;
    double seconds = 0;   // replay time through the slot since beginReplay
    double at = 0;        // stage time the replay has reached
    int cursor = -1;      // the frame last placed by the replay itself
};
Replay g_replay;

using rbr::abi::CounterFn;
using TickFn = rbr::abi::TickCountFn;

int64_t counterThrough(void* slot) {
    int64_t now = 0;
    if (slot) checkedCall("the executable's performance-counter import slot", reinterpret_cast<CounterFn>(slot), &now);
    return now;
}

struct ReplaySound {
    rbr::abi::HostListener node{};
    unsigned long calls = 0;
    uint32_t lastTick = 0;
};
ReplaySound& replaySound() {
    static ReplaySound sound;
    return sound;
}

void RBR_THISCALL replaySoundInvoke(rbr::abi::HostListener*, void*) {
    auto& s = replaySound();
    ++s.calls;
    if (void* slot = code().dllTickImport)
        s.lastTick = checkedCall("the DLL's tick-count import slot", reinterpret_cast<TickFn>(slot));
}
// The node is the host's own static object: nothing to free.
void* RBR_THISCALL replaySoundDestroy(rbr::abi::HostListener* self, uint32_t) { return self; }
const rbr::abi::HostListenerSlots kReplaySoundSlots = {&replaySoundDestroy, &replaySoundInvoke};

}  // namespace

void setManualClock(bool manual) {
    if (manual == g_manual) return;
    if (manual) g_manualNanos = monotonicNanos() + g_offset;
    else g_offset = g_manualNanos - monotonicNanos();
    g_manual = manual;
}
bool manualClock() { return g_manual; }
void advanceClock(double seconds) {
    if (g_manual && seconds > 0) g_manualNanos += static_cast<int64_t>(std::llround(seconds * 1e9));
}

int64_t clockNanos() {
    return g_manual ? g_manualNanos : monotonicNanos() + g_offset;
}

int64_t exeCounterNow() { return counterThrough(code().exeCounterImport); }

void beginReplay() {
    g_replay.lastCounter = exeCounterNow();
    g_replay.seconds = 0;
    g_replay.cursor = replayCursor();
    g_replay.at = frames().empty() ? 0 : frames()[g_replay.cursor].rest[1];
}

void replayFrame() {
    auto& img = image();
    const auto& recorded = frames();
    const int64_t now = exeCounterNow();
    const double elapsed = static_cast<double>(now - g_replay.lastCounter) / 1e9;
    g_replay.lastCounter = now;
    g_replay.seconds += elapsed;
    // Someone else moved the replay (a restart or a seek): go on from where it is now.
    if (replayCursor() != g_replay.cursor && !recorded.empty()) g_replay.at = recorded[replayCursor()].rest[1];
    if (img.replay.state == 2 && recorded.size() > 1) {
        ++img.replayStepCounter;  // the host counts the frames a playing replay shows
        g_replay.at += elapsed;
        // Half a frame of slack keeps float sums from skipping or doubling a frame at speed 1.
        while (replayCursor() + 1 < static_cast<int>(recorded.size()) &&
               recorded[replayCursor() + 1].rest[1] <= g_replay.at + kFrameSeconds / 2)
            if (replayStep() != 0) break;
    }
    g_replay.cursor = replayCursor();
    if (!recorded.empty()) img.stageClock = recorded[replayCursor()].rest[1];
    notify(img.lists.replaySound, nullptr);
    reportFrame();
}

double replayClock() { return g_replay.seconds; }

void installReplaySound() {
    auto& s = replaySound();
    listenerInit(&s.node);
    s.node.slots = &kReplaySoundSlots;
    addListener(&image().lists.replaySound, &s.node);
}

rbr::abi::HostListener* detachReplaySound() {
    auto& s = replaySound();
    if (!s.node.list) return nullptr;
    unlinkListener(&s.node);
    return &s.node;
}

unsigned long replaySoundCalls() { return replaySound().calls; }

}  // namespace sim
