#include "audio/LiveAudio.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "reports/CalloutRuns.h"
#include "audio/SoundPlayer.h"

#if KORVANE_LIVE_AUDIO
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "audio/SampleDecoder.h"
#endif

namespace sim {

namespace {

void withoutLiveAudio(const std::string& why) {
    std::fprintf(stderr, "korvane-sim: no live audio (%s); the run goes on without it\n", why.c_str());
}

#if KORVANE_LIVE_AUDIO

struct Call {
    double start;
    std::string note, sample;
};

// A run as the sound player wrote it: `base`.wav and `base`.tsv.
bool readRun(const std::string& base, std::vector<float>& mix, std::vector<Call>& calls, std::string& error) {
    SF_INFO info{};
    SNDFILE* wav = sf_open((base + ".wav").c_str(), SFM_READ, &info);
    bool ok = wav && info.channels == 1 && info.samplerate == audio::kMixRate;
    if (ok) {
        mix.resize(static_cast<size_t>(info.frames));
        ok = sf_readf_float(wav, mix.data(), info.frames) == info.frames;
    }
    if (wav) sf_close(wav);
    if (!ok) {
        error = "cannot read back the mix " + base + ".wav";
        return false;
    }
    std::ifstream tsv(base + ".tsv");
    std::string line;
    std::getline(tsv, line);  // header
    while (std::getline(tsv, line)) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        if (cells.size() >= 7 && cells[5] != "-") calls.push_back({std::atof(cells[5].c_str()), cells[3], cells[4]});
    }
    return true;
}

// The run not yet finished, written through the sound player's own writer into a scratch folder,
// so that the run and its files stay as they are.
bool takeCurrentRun(std::vector<float>& mix, std::vector<Call>& calls, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "korvane-live-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        error = "no scratch folder";
        return false;
    }
    const fs::path dir = pattern;
    const std::string base = (dir / "callouts").string();
    const bool ok = writeCallouts(base, error) && readRun(base, mix, calls, error);
    fs::remove_all(dir, ec);
    return ok;
}

// Sound libraries below SDL print their own complaints on a machine without sound; the one line
// saying the run goes on without live audio is enough.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(2)) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, 2);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

// Mono float samples at the mix rate, `samples` a device buffer.
SDL_AudioDeviceID openOutput(Uint16 samples, std::string& error) {
    SDL_AudioSpec want{};
    want.freq = audio::kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = samples;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio output: ") + SDL_GetError();
        return 0;
    }
    // SDL converts to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) error = std::string("cannot open the audio output: ") + SDL_GetError();
    return device;
}

// False when there is no output to play through (said in one line).
bool play(const std::string& run, const std::vector<float>& mix, const std::vector<Call>& calls) {
    constexpr Uint16 kBuffer = 1024;
    std::string error;
    const SDL_AudioDeviceID device = openOutput(kBuffer, error);
    if (device == 0) {
        withoutLiveAudio(error);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const double seconds = static_cast<double>(mix.size()) / audio::kMixRate;
    const auto total = static_cast<Uint32>(mix.size() * sizeof(float));
    std::printf("live: playing %.1f s of callouts (%s) through %s\n", seconds, run.c_str(), SDL_GetCurrentAudioDriver());
    std::fflush(stdout);
    if (SDL_QueueAudio(device, mix.data(), total) != 0) {
        withoutLiveAudio(std::string("cannot queue the callouts: ") + SDL_GetError());
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);

    // Each call is printed as the device reaches it. A device that stops taking audio does not
    // hold the run: it ends a little after the mix would have.
    const auto began = std::chrono::steady_clock::now();
    size_t next = 0;
    for (;;) {
        const Uint32 left = SDL_GetQueuedAudioSize(device);
        const double at = static_cast<double>(total - left) / (sizeof(float) * audio::kMixRate);
        for (; next < calls.size() && (calls[next].start <= at || left == 0); ++next) {
            std::printf("live %8.3f s  %s  %s\n", calls[next].start, calls[next].note.c_str(),
                        calls[next].sample.c_str());
            std::fflush(stdout);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - began;
        if (left == 0 || elapsed.count() > seconds + 2) break;
        SDL_Delay(10);
    }
    SDL_Delay(2 * 1000 * kBuffer / audio::kMixRate);  // what the device still holds
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return true;
}

#endif

}  // namespace

void playCalloutsLive() {
#if KORVANE_LIVE_AUDIO
    // One run at a time, so that a long session is never held in memory at once.
    bool played = false;
    const size_t runs = runsWritten();
    for (size_t n = 1; n <= runs + 1; ++n) {
        std::vector<float> mix;
        std::vector<Call> calls;
        std::string error;
        if (n <= runs ? !readRun(runFile(n, ""), mix, calls, error)
                      : soundStats().samples > 0 && !takeCurrentRun(mix, calls, error)) {
            withoutLiveAudio(error);
            return;
        }
        if (mix.empty()) continue;
        if (!play(n <= runs ? runFile(n, "") : "the run so far", mix, calls)) return;
        played = true;
    }
    if (!played) std::printf("live: no callouts to play\n");
#else
    withoutLiveAudio("korvane-sim was built without live audio");
#endif
}

LiveStream::LiveStream(double runTime) {
#if KORVANE_LIVE_AUDIO
    std::string error;
    device_ = openOutput(512, error);  // a small buffer: the calls follow the car closely
    if (device_ == 0) {
        withoutLiveAudio(error);
        return;
    }
    queued_ = static_cast<size_t>(runTime * audio::kMixRate);
    SDL_PauseAudioDevice(device_, 0);
#else
    (void)runTime;
    withoutLiveAudio("korvane-sim was built without live audio");
#endif
}

LiveStream::~LiveStream() {
#if KORVANE_LIVE_AUDIO
    if (device_) SDL_CloseAudioDevice(device_);
#endif
}

void LiveStream::update(double runTime) {
#if KORVANE_LIVE_AUDIO
    if (!device_) return;
    const auto until = static_cast<size_t>(runTime * audio::kMixRate);
    if (until <= queued_) return;
    static std::vector<float> chunk;
    chunk.resize(until - queued_);
    copyMix(queued_, chunk.size(), chunk.data());
    SDL_QueueAudio(device_, chunk.data(), static_cast<Uint32>(chunk.size() * sizeof(float)));
    queued_ = until;
#else
    (void)runTime;
#endif
}

void addLiveCommands(Script& script) {
    script.add("listen", "listen",
               "play the callouts so far through the default audio output at real speed (when one exists)",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   playCalloutsLive();
                   return true;
               });
}

}  // namespace sim
