#pragma once
// Live playback of the co-driver through the default audio output (SDL2, when built with it).
// A headless run's clock runs far ahead of real time, so what the sound player mixed is played
// afterwards at real speed, each call printed as it sounds. Without an audio device this prints one
// line and the run goes on as it would without live audio.
#include <cstddef>
#include <cstdint>

#include "script/Script.h"

namespace sim {

// Plays the session's callouts so far, one run after another (the written runs, then the run not yet
// finished), and returns when they have been heard. Never changes the run or its output files.
void playCalloutsLive();

// Plays the sound player's mix as a run goes on at real speed (korvane-sim play): each update queues
// what was mixed up to the run's clock. Without an audio output it says so once and plays nothing.
class LiveStream {
public:
    explicit LiveStream(double runTime);
    ~LiveStream();
    LiveStream(const LiveStream&) = delete;
    LiveStream& operator=(const LiveStream&) = delete;
    void update(double runTime);

private:
    uint32_t device_ = 0;
    size_t queued_ = 0;  // samples of the mix handed to the device
};

// "listen": the same, from a script.
void addLiveCommands(Script& script);

}  // namespace sim
