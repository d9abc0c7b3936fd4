#pragma once
// The host's sound player for co-driver samples: samples queue one after another as a co-driver
// speaks (the next starts when the previous ends). Each run (a drive or a replay, with the reports
// before it) is mixed into one track and each sample is noted on a timeline; a finished run is
// written out and dropped, so a long session holds one run at a time.
#include <cstdint>
#include <string>

namespace sim {

// Host functions.
void playSample(const void* bytes, uint32_t length, int32_t flags);
void pauseSounds(int32_t flag);
void stopCoDriverSounds();

// Where the run is when the plug-in plays: the run's clock, the stage clock and the car.
void setSoundClock(double runTime, float stageTime, float location);
// Names the notes the plug-in marked played in this report, for the samples it queued in it.
void attributeQueued(const std::string& notes);

struct SoundStats {
    size_t samples;      // samples handed to the player
    size_t undecodable;  // of those, bytes that were no audio
    double seconds;      // length of the mix
};
SoundStats soundStats();
// Time spent inside playSample so far, in ms: the simulator's own decoding and mixing of the whole
// run (the game streams a sample instead), which the plug-in's report timing leaves out.
double playSampleMs();
// The name of the i-th sample handed over (as in callouts.tsv); empty past the end.
std::string timelineSample(size_t index);

// Copies `count` samples of the mix from sample `from` on (silence past its end), for playing it live.
void copyMix(size_t from, size_t count, float* out);

struct SampleTiming {
    double queued;   // run time it was handed over
    double start;    // run time it starts speaking; negative when it never sounds
    double seconds;
};
SampleTiming timelineTiming(size_t index);

// The run so far: its mix as `base`.wav and its timeline as `base`.tsv. Times are seconds since the
// run began.
bool writeCallouts(const std::string& base, std::string& error);
// Drops the run written last: the next samples start a new mix and timeline.
void startNextRun();

}  // namespace sim
