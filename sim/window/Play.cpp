/*
 * Runs the host interactively: opens an unscripted window, loads the stage through the script's
 * "load" and "stage" lines, then loops at 60 frames a second until the window closes, F10 is
 * pressed or the frame limit is reached. Each pass reads SDL's keyboard state, applies the
 * function keys through KeyEdges, steps the game once in its current mode and feeds live audio. A
 * fault ends play at once with kExitFault.
 */
#include "window/Play.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "world/Car.h"
#include "host/EventHub.h"
#include "host/Faults.h"
#include "window/GameWindow.h"
#include "host/HostMemory.h"
#include "audio/LiveAudio.h"
#include "world/Damage.h"
#include "window/ViewMode.h"
#include "world/ReplayClock.h"
#include "world/Session.h"
#include "audio/SoundPlayer.h"

namespace sim {

// Printed once, after the stage has loaded.
const char* const kPlayControls =
    "controls: Up/Down throttle and brake (take the car from the built-in driver), F2 hand it back,\n"
    "          F3 replay the run, F4 switch between the view behind the car and from above,\n"
    "          F5 restart the stage, F8 switch the display size (the device reset as\n"
    "          after a display mode change), F10 or closing the window quits;\n"
    "          double-click opens the plug-in's windows as in the game; with the editor open, F9 starts a\n"
    "          recce (the README's keys write pace notes at the car)\n";

namespace {

// Compared with image().gameMode and passed to changeGameMode.
constexpr int kDriving = 1, kReplay = 8;
constexpr int kReplayPlaying = 2;

// Keys the host itself reacts to, seen once per press.
class KeyEdges {
public:
    // Updates the key's remembered state, so each key must be asked once per frame: a second call
    // in the same frame would report no press.
    bool pressed(SDL_Scancode key) {
        const bool down = SDL_GetKeyboardState(nullptr)[key] != 0;
        const bool edge = down && !was_[key];
        was_[key] = down;
        return edge;
    }

private:
    bool was_[SDL_NUM_SCANCODES] = {};
};

bool run(Script& script, const std::string& line) {
    std::string error;
    // On failure the line and the script's error go to stderr; callers turn false into
    // kExitScriptError.
    if (script.runLine(line, error)) return true;
    std::fprintf(stderr, "korvane-sim: %s: %s\n", line.c_str(), error.c_str());
    return false;
}

// One frame of the game in its current mode; the driver or the player moves the car.
void gameFrame(bool byHand) {
    auto& img = image();
    // Drives only while a car and a stage exist and the car has not reached the stage's end; after
    // the finish the checks below run instead, so the car stands idle.
    if (img.gameMode == kDriving && img.car && img.currentStage && carLocation() < img.currentStage->length) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        if (byHand) driveFrameByHand(keys[SDL_SCANCODE_UP] ? 1.f : 0.f, keys[SDL_SCANCODE_DOWN] ? 1.f : 0.f);
        else driveFrame();
        // The clock advances a fixed step per frame rather than by wall time, so the recorded
        // frames stay evenly spaced whatever the pacing does.
        img.stageClock += kFrameSeconds;
        recordFrame(img.stageClock);
        reportFrame();
        // True only on the frame the car crosses the end, since later frames fail the location
        // check above; the message prints once.
        if (carLocation() >= img.currentStage->length)
            std::printf("finish: %.2f s; F3 replays the run\n", img.stageClock);
        return;
    }
    // A replay needs at least two recorded frames; with fewer the game idles.
    if (img.gameMode == kReplay && frames().size() > 1) {
        replayFrame();
        return;
    }
    idleFrame();
}

// A display mode change as the game's options make it: between the size of RichardBurnsRally.ini and
// 800 x 600 (or 1024 x 768 when that is the ini's).
void switchDisplaySize() {
    int width = 0, height = 0;
    hostWindowSize(width, height);
    // Only a window already at the ini's size switches to the other size; otherwise it returns to
    // the ini's. With an ini of 1024 x 768, F8 goes to 800 x 600 and the next F8 back to 1024 x
    // 768.
    if (windowWidth() == width && windowHeight() == height) {
        const bool small = width == 800 && height == 600;
        width = small ? 1024 : 800;
        height = small ? 768 : 600;
    }
    std::string report, error;
    if (resetDevice(width, height, report, error)) std::printf("%s\n", report.c_str());
    else std::fprintf(stderr, "korvane-sim: %s\n", error.c_str());
    // Flushed so the report shows at once when stdout is a pipe.
    std::fflush(stdout);
}

}  // namespace

int play(Script& script, int stage, long frameLimit) {
    std::string error;
    // Unscripted: the real keyboard and mouse drive this window.
    if (!openWindow(false, error)) {
        std::fprintf(stderr, "korvane-sim: %s\n", error.c_str());
        return kExitScriptError;
    }
    const std::string stageLine = "stage " + std::to_string(stage);
    if (!run(script, "load") || !run(script, stageLine)) return kExitScriptError;
    std::printf("%s", kPlayControls);
    std::fflush(stdout);

    LiveStream audio(runTime());
    KeyEdges keys;
    bool byHand = false;
    auto next = std::chrono::steady_clock::now();
    const auto frameTime = std::chrono::microseconds(1000000 / 60);
    long played = 0;
    // A limit of 0 means none; with a limit of 3, played takes 0, 1 and 2 before 3 < 3 fails, so
    // three frames run.
    while (!windowClosed() && !keys.pressed(SDL_SCANCODE_F10) && (frameLimit == 0 || played++ < frameLimit)) {
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        // Holding either arrow takes the car from the built-in driver; F2 below overrides it for
        // this frame only, as a held arrow takes it back on the next.
        if (state[SDL_SCANCODE_UP] || state[SDL_SCANCODE_DOWN]) byHand = true;
        if (keys.pressed(SDL_SCANCODE_F2)) byHand = false;
        if (keys.pressed(SDL_SCANCODE_F8)) switchDisplaySize();
        if (keys.pressed(SDL_SCANCODE_F4)) toggleViewMode();
        // A restart reruns the stage line and gives the car back to the driver.
        if (keys.pressed(SDL_SCANCODE_F5)) {
            byHand = false;
            if (!run(script, stageLine)) return kExitScriptError;
        }
        // Needs a recorded run of at least two frames, as gameFrame's replay branch does.
        if (keys.pressed(SDL_SCANCODE_F3) && frames().size() > 1) {
            copyDamageToReplay();
            changeGameMode(kReplay);
            replayRestart();
            image().replay.state = kReplayPlaying;
            beginReplay();
        }
        gameFrame(byHand);
        audio.update(runTime());
        // Checked after every frame, so play stops on the frame that raised the first fault.
        if (faultCount() > 0) return kExitFault;
        // The host's pace: 60 frames a second, whatever the display's swap interval does.
        next += frameTime;
        const auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_for(next - now);
        else next = now;
    }
    std::printf("played %.1f s: game mode %d, car at %.1f m, %zu co-driver samples\n", runTime(), image().gameMode,
                carLocation(), soundStats().samples);
    return kExitOk;
}

}  // namespace sim
