/*
 * Mixes the plug-in's samples, without a device, into one mono buffer that spans the run, and
 * keeps one timeline entry per sample handed over. All of this state lives in a single
 * process-wide Player. setSoundClock sets the run clock that each later playSample stamps its
 * entry with and schedules from. Samples queue one after another: each starts at the later of now
 * and the end of the previous one. writeCallouts writes the mix as WAV and the timeline as TSV,
 * and startNextRun frees both and rebases the run's start at the current clock.
 */
#include "audio/SoundPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "reports/CalloutMargins.h"
#include "audio/CoDriverBank.h"
#include "audio/SampleDecoder.h"

namespace sim {

namespace {

// One per playSample call, including empty and undecodable samples.
struct Entry {
    double queued;   // run time when it was handed over
    float stageTime;
    float location;
    std::string note;
    std::string sample;
    double start;    // run time it starts speaking; negative when it never sounds
    // Length at the mix rate; stays 0 when the sample never sounds.
    double seconds;
    // Set once attributeQueued has given the entry its notes; the backward walk there stops at the
    // first such entry.
    bool attributed = false;
};

struct Player {
    std::vector<float> mix;  // from the run's start
    std::vector<Entry> timeline;
    double runStart = 0;  // run time the run began
    double now = 0;
    float stageTime = 0, location = 0;
    // Run time at which the last scheduled sample ends; the next one starts no earlier.
    double speakingUntil = 0;
    bool paused = false;
    // Counts empty and undecodable samples of the current run.
    size_t undecodable = 0;
    double playSampleMs = 0;
    std::map<uint64_t, std::string> packageFiles;  // content hash -> file below Plugins/Korvane/sounds
    // The index is built on the first lookup only, so files added afterwards are not found.
    bool packageIndexed = false;
};

Player& player() {
    static Player p;
    return p;
}

// FNV-1a over the bytes with the length folded in at the end.
uint64_t hashBytes(const uint8_t* b, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h ^ n;
}

// Names a sample of the plug-in's sound packages by its content.
std::string packageFileOf(const uint8_t* bytes, size_t length) {
    auto& p = player();
    if (!p.packageIndexed) {
        p.packageIndexed = true;
        namespace fs = std::filesystem;
        const fs::path root = "Plugins/Korvane/sounds";
        std::error_code ec;
        // Any filesystem error ends the walk quietly; a missing folder leaves the index empty, so
        // no sample gets a file name.
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::vector<uint8_t> content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // Keyed by content hash, so of two identical files the one visited later wins.
            p.packageFiles[hashBytes(content.data(), content.size())] = fs::relative(it->path(), root, ec).generic_string();
        }
    }
    auto it = p.packageFiles.find(hashBytes(bytes, length));
    return it == p.packageFiles.end() ? "" : it->second;
}

// Bank samples are recognised by pointer, then package files by content, else "memory:N bytes".
std::string sampleName(const void* bytes, uint32_t length) {
    std::string bank = bankNameOf(bytes);
    if (!bank.empty()) return "bank:" + bank;
    std::string file = packageFileOf(static_cast<const uint8_t*>(bytes), length);
    return file.empty() ? "memory:" + std::to_string(length) + " bytes" : file;
}

// Run time to seconds into the run's mix.
double inRun(double runTime) { return std::max(0.0, runTime - player().runStart); }

void silenceFrom(double from, double to) {
    auto& p = player();
    // Both ends are measured from runStart; b is also capped at the mix's length.
    size_t a = static_cast<size_t>(inRun(from) * audio::kMixRate);
    size_t b = std::min(p.mix.size(), static_cast<size_t>(inRun(to) * audio::kMixRate));
    if (a < b) std::fill(p.mix.begin() + a, p.mix.begin() + b, 0.f);
}

void mixSample(const void* bytes, uint32_t length) {
    auto& p = player();
    // start -1 marks the entry as silent unless it is mixed below.
    Entry e{p.now, p.stageTime, p.location, "", "", -1, 0};
    if (!bytes || length == 0) {
        e.sample = "empty";
        ++p.undecodable;
        p.timeline.push_back(e);
        return;
    }
    e.sample = sampleName(bytes, length);
    std::vector<float> samples;
    if (!audio::decodeSample(bytes, length, samples)) {
        e.sample += " (no audio)";
        ++p.undecodable;
    } else if (!p.paused) {
        // Example: now 10.0, speakingUntil 11.5, a 0.8 s sample starts at 11.5 and moves
        // speakingUntil to 12.3.
        e.start = std::max(p.now, p.speakingUntil);
        e.seconds = static_cast<double>(samples.size()) / audio::kMixRate;
        p.speakingUntil = e.start + e.seconds;
        // Example: runStart 100 and start 101.5 put the sample at 1.5 * 22050 = 33075.
        size_t at = static_cast<size_t>(std::llround(inRun(e.start) * audio::kMixRate));
        if (p.mix.size() < at + samples.size()) p.mix.resize(at + samples.size(), 0.f);
        // Adds onto whatever the mix already holds there and clamps each sum to [-1, 1].
        for (size_t i = 0; i < samples.size(); ++i) p.mix[at + i] = std::clamp(p.mix[at + i] + samples[i], -1.f, 1.f);
    }
    p.timeline.push_back(e);
}

}  // namespace

// The third argument is ignored; the wall time of every call adds up in playSampleMs.
void playSample(const void* bytes, uint32_t length, int32_t) {
    const auto began = std::chrono::steady_clock::now();
    mixSample(bytes, length);
    player().playSampleMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

double playSampleMs() { return player().playSampleMs; }

void pauseSounds(int32_t flag) {
    auto& p = player();
    // Only the switch into pause cuts off what is still queued; pausing again or unpausing just
    // sets the flag.
    if (flag && !p.paused) stopCoDriverSounds();  // headless: what was not yet heard is dropped
    p.paused = flag != 0;
}

// Silences what was scheduled after now and trims the mix to now; timeline entries keep their
// start and seconds.
void stopCoDriverSounds() {
    auto& p = player();
    silenceFrom(p.now, p.speakingUntil);
    p.speakingUntil = std::min(p.speakingUntil, p.now);
    // Rounds up, so the sample at the current instant stays.
    p.mix.resize(std::min(p.mix.size(), static_cast<size_t>(std::ceil(inRun(p.now) * audio::kMixRate))));
}

void setSoundClock(double runTime, float stageTime, float location) {
    auto& p = player();
    p.now = runTime;
    p.stageTime = stageTime;
    p.location = location;
}

void attributeQueued(const std::string& notes) {
    // Walks back from the newest entry to the first one already attributed, so every sample handed
    // over since the previous call gets these notes.
    for (auto it = player().timeline.rbegin(); it != player().timeline.rend() && !it->attributed; ++it) {
        it->note = notes;
        it->attributed = true;
    }
}

SoundStats soundStats() {
    auto& p = player();
    // Entries this run, undecodable ones among them, and the mix's length in seconds.
    return {p.timeline.size(), p.undecodable, static_cast<double>(p.mix.size()) / audio::kMixRate};
}

std::string timelineSample(size_t index) {
    auto& t = player().timeline;
    return index < t.size() ? t[index].sample : std::string();
}

void copyMix(size_t from, size_t count, float* out) {
    const auto& mix = player().mix;
    // Positions past the mix's end read as silence, so callers may ask ahead of what is mixed.
    for (size_t i = 0; i < count; ++i) out[i] = from + i < mix.size() ? mix[from + i] : 0.f;
}

SampleTiming timelineTiming(size_t index) {
    auto& t = player().timeline;
    // An index past the end reads as a sample that never sounded.
    if (index >= t.size()) return {0, -1, 0};
    return {t[index].queued, t[index].start, t[index].seconds};
}

bool writeCallouts(const std::string& base, std::string& error) {
    auto& p = player();
    if (!audio::writeWavFile(base + ".wav", p.mix, audio::kMixRate)) {
        error = "cannot write " + base + ".wav";
        return false;
    }
    // Binary mode keeps '\n' untranslated.
    std::ofstream tsv(base + ".tsv", std::ios::binary | std::ios::trunc);  // the same bytes on every system
    tsv << "time\tstage_time\tlocation\tnote\tsample\tstart\tseconds\tmargin\n";
    char line[128];
    for (size_t i = 0; i < p.timeline.size(); ++i) {
        const Entry& e = p.timeline[i];
        // Times are written relative to the run's start, as the mix is.
        std::snprintf(line, sizeof line, "%.3f\t%.3f\t%.1f\t", e.queued - p.runStart, e.stageTime, e.location);
        tsv << line << (e.note.empty() ? "-" : e.note) << "\t" << e.sample << "\t";
        // A sample that never sounded gets "-" as its start and 0 seconds.
        if (e.start < 0)
            tsv << "-\t0\t";
        else {
            std::snprintf(line, sizeof line, "%.3f\t%.3f\t", e.start - p.runStart, e.seconds);
            tsv << line;
        }
        // Only a note's main sample has a margin, and only once the car has reached the note.
        if (std::optional<double> margin = callMargin(i)) {
            std::snprintf(line, sizeof line, "%.3f\n", *margin);
            tsv << line;
        } else {
            tsv << "-\n";
        }
    }
    tsv.flush();
    if (!tsv) {
        error = "cannot write " + base + ".tsv";
        return false;
    }
    return true;
}

void startNextRun() {
    auto& p = player();
    // Release the buffers, not just empty them: a long run must not pin its peak for the session.
    std::vector<float>().swap(p.mix);
    std::vector<Entry>().swap(p.timeline);
    p.undecodable = 0;
    // The next run's mix begins at index 0 at the current clock.
    p.runStart = p.now;
}

}  // namespace sim
