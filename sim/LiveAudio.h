#pragma once
// Live playback of the co-driver through the default audio output (SDL2, when built with it).
// A headless run's clock runs far ahead of real time, so what the sound player mixed is played
// afterwards at real speed, each call printed as it sounds. Without an audio device this prints one
// line and the run goes on as it would without live audio.
#include "Script.h"

namespace sim {

// Plays the session's callouts so far, one run after another (the written runs, then the run not yet
// finished), and returns when they have been heard. Never changes the run or its output files.
void playCalloutsLive();

// "listen": the same, from a script.
void addLiveCommands(Script& script);

}  // namespace sim
