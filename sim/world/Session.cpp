/*
 * Runs the simulated host session for scripts by registering the game commands: loading a stage,
 * driving or reporting positions, replaying, choosing the clock or driver, exporting speeds, and
 * dumping notes or status. reportFrame is the core of a driving frame. It hands the car's position
 * to the plug-in's position listeners, times them, and attributes the sounds they queue to the
 * notes they newly marked Played. Each drive or replay ends in writeOutputs, which writes the
 * run's callouts and starts the next run. g_runTime grows by one frame per reported or idle frame
 * and is the sound player's clock.
 */
#include "world/Session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "reports/CalloutMargins.h"
#include "reports/CalloutRuns.h"
#include "reports/CalloutSummary.h"
#include "world/Car.h"
#include "audio/CoDriverBank.h"
#include "world/Damage.h"
#include "host/EventHub.h"
#include "window/HostFrame.h"
#include "host/HostMemory.h"
#include "host/HostNames.h"
#include "world/ReplayClock.h"
#include "audio/SoundPlayer.h"
#include "world/SpeedPlan.h"
#include "world/Stage.h"
#include "core/GameMode.h"

namespace sim {

using rbr::pacenotes::PaceNoteRecord;

namespace {

// Values of image().replay.state: startReplay writes the playing value, and the replay commands
// check for the paused one.
constexpr int kReplayPlaying = 2, kReplayPaused = 4;
constexpr unsigned kRangesFileId = 4094, kPacenotesFileId = 4095;
// Caps the drive loop and the replay loop, so a car that never reaches its target, or a replay
// that never ends, still stops.
constexpr int kMaxFrames = 60 * 60 * 60;  // an hour of driving ends any run

double g_runTime = 0;  // seconds of reports so far, the sound player's clock

// The whole text must parse: "12m" fails because end stops at 'm', and empty text fails even
// though strtof returns 0.
bool parseFloat(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

// The Played marks of the host's table before a report, to see which notes the plug-in called in it.
struct PlayedSnapshot {
    // Kept so newlyPlayed can tell whether the host replaced the table during the report.
    const PaceNoteRecord* table = nullptr;
    std::vector<bool> played;

    // Records each record's Played bit as it stands before the report; resize plus the full loop
    // leaves no stale entries from a longer earlier table.
    void take() {
        int count = 0;
        table = stageNotes(count);
        played.resize(count);
        for (int i = 0; i < count; ++i) played[i] = table[i].flags & kPlayedFlag;
    }
    // A note counts when its Played bit was clear at take and is set now. The result reads like
    // "<call>@250.0, <call>@310.5". It is empty when the table pointer or count has changed, so a
    // table swapped during a report lists nothing.
    std::string newlyPlayed() const {
        int count = 0;
        const PaceNoteRecord* now = stageNotes(count);
        if (now != table || count != static_cast<int>(played.size())) return "";  // the table was replaced
        std::string notes;
        char at[32];
        for (int i = 0; i < count; ++i) {
            if (played[i] || !(now[i].flags & kPlayedFlag)) continue;
            // The definition-file names are stored in records, two characters each: no notes.
            if (noteId(now[i]) == kPacenotesFileId || noteId(now[i]) == kRangesFileId) continue;
            std::snprintf(at, sizeof at, "@%.1f", now[i].location);
            notes += (notes.empty() ? "" : ", ") + describeNote(now[i], now, count) + at;
        }
        return notes;
    }
};

// The time the plug-in's position listeners take, per drive (the benchmarks read it), without the
// simulator's own mixing of the samples they hand over.
struct ReportTimes {
    // totalMs over count gives the mean that driveCommand prints; slowestMs keeps the largest
    // single report.
    double totalMs = 0, slowestMs = 0;
    int count = 0;
    std::vector<double> each;  // the median is what a busy machine's preemptions leave alone
};
// driveCommand resets it at the start of each drive; 'report' commands made in between add to it
// until then.
ReportTimes g_reportTimes;

}  // namespace

// Order matters. The sound clock and the car's location are set before notify, so sounds the
// plug-in queues get this frame's time. The snapshot is also taken before notify, so the notes it
// marks can be seen afterwards. Without a car, the raw position is converted from the current
// location in metres.
void reportFrame() {
    auto& img = image();
    setSoundClock(g_runTime, img.stageClock, carLocation());
    noteCarAt(g_runTime, carLocation());
    static PlayedSnapshot snapshot;  // reused every frame
    snapshot.take();
    float raw = img.car ? img.car->rawPosition : rawFromMetres(carLocation());
    const size_t queuedBefore = soundStats().samples;
    const double mixingBefore = playSampleMs();
    // The listeners' wall time minus the sample mixing done during it, e.g. 0.30 ms in notify with
    // 0.25 ms of mixing counts 0.05 ms.
    const auto began = std::chrono::steady_clock::now();
    notify(img.lists.position, &raw);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() -
                      (playSampleMs() - mixingBefore);
    g_reportTimes.totalMs += ms;
    g_reportTimes.slowestMs = std::max(g_reportTimes.slowestMs, ms);
    ++g_reportTimes.count;
    g_reportTimes.each.push_back(ms);
    // Read right after notify, before anything else can change the table's marks.
    const std::string called = snapshot.newlyPlayed();
    // A note cleared and called again in the same report shows no new mark, but its samples are named.
    attributeQueued(called.empty() && soundStats().samples > queuedBefore ? "a note called again" : called);
    int count = 0;
    const PaceNoteRecord* now = stageNotes(count);
    const size_t queuedAfter = soundStats().samples;
    // Counted against the snapshot's marks, with the number of samples this report queued.
    countReport(snapshot.table, snapshot.played, now, count, queuedAfter - queuedBefore);
    // noteCalls gets the index range [queuedBefore, queuedAfter) of this report's samples.
    if (queuedAfter > queuedBefore)
        noteCalls(calledNotes(snapshot.table, snapshot.played, now, count), queuedBefore, queuedAfter);
    // The host frame follows the report, then the run clock moves one frame on.
    hostFrame();
    g_runTime += kFrameSeconds;
}

// A frame with no position report; it keeps the host and the run clock moving at the same rate as
// reportFrame.
void idleFrame() {
    hostFrame();
    g_runTime += kFrameSeconds;
}

double runTime() { return g_runTime; }

namespace {

// The end of a drive or replay ("drive", "replay"): its callouts are written and the next run starts afresh.
bool writeOutputs(const char* kind, std::string& error) {
    // The summary is taken before finishRun. If finishRun fails, nothing is printed and
    // startNextRun is not called. Callers have passed needStage, which makes currentStage safe to
    // dereference.
    const std::string summary = takeSummary();
    const std::string what = std::string(kind) + " of stage " + std::to_string(image().currentStage->number);
    if (!finishRun(what, summary, error)) return false;
    auto s = soundStats();
    const std::string run = runFile(runsWritten(), "");
    const CopiedRun& copied = copiedRun();
    std::string copies = "callouts.wav, callouts.tsv";
    // The help text of 'drive' says callouts.wav/.tsv are left alone when this run called nothing
    // while an earlier run did, so they then name the older run.
    if (copied.number != runsWritten()) copies += " still hold " + runFile(copied.number, "") + ": this run called nothing";
    std::printf("callouts %zu samples (%zu without audio), %.1f s -> %s.wav, %s.tsv (%s)\n", s.samples,
                s.undecodable, s.seconds, run.c_str(), run.c_str(), copies.c_str());
    std::printf("%s\n", summary.c_str());
    // Called after printing, so the stats and summary shown are this run's; the next run starts
    // with no margins remembered.
    startNextRun();
    forgetMargins();
    return true;
}

// A car is needed as well as a stage, because drives and reports move and read it.
bool needStage(std::string& error) {
    if (image().currentStage && image().car) return true;
    error = "no stage loaded (use 'stage N' first)";
    return false;
}

// Needs at least two recorded frames. The order matters: the damage is copied, the mode changes,
// and the cursor restarts before beginReplay, which starts from the replay cursor's frame.
bool startReplay(std::string& error) {
    if (!needStage(error)) return false;
    if (frames().size() < 2) {
        error = "nothing recorded to replay (use 'drive' first)";
        return false;
    }
    copyDamageToReplay();  // the replay starts with the damage the run ended with
    changeGameMode(rbr::gamemode::Replay);
    replayRestart();
    image().replay.state = kReplayPlaying;
    beginReplay();
    return true;
}

// Drives to METRES (default the end of the stage) with the driver, or at the plan's speed.
bool driveCommand(const Words& args, const std::optional<SpeedPlan>& plan, std::string& error) {
    if (!needStage(error)) return false;
    auto& img = image();
    // The default target is the end of the stage.
    float target = img.currentStage->length;
    // More than one argument, or one that does not parse, is a usage error.
    if (args.size() > 1 || (args.size() == 1 && !parseFloat(args[0], target))) throw UsageError{};
    // The mode is changed only when needed, so a second drive continues in Driving without
    // entering it again.
    if (img.gameMode != rbr::gamemode::Driving) changeGameMode(rbr::gamemode::Driving);
    int frameCount = 0;
    g_reportTimes = {};
    // Stops at the target, after kMaxFrames frames, or when the car goes away.
    while (carLocation() < target && frameCount++ < kMaxFrames && img.car) {
        if (plan) {
            // The plan's speed here moves the car v times one frame, e.g. 30 m/s over 1/60 s moves
            // it 0.5 m.
            const float v = plan->at(carLocation());
            setCar(carLocation() + v * kFrameSeconds, v);
        } else {
            driveFrame();
        }
        // The stage clock moves first, so the frame is recorded with its new time and then
        // reported.
        img.stageClock += kFrameSeconds;
        recordFrame(img.stageClock);
        reportFrame();
    }
    std::printf("drove to %.1f m in %.2f s (%d reports)\n", carLocation(), img.stageClock, frameCount);
    if (g_reportTimes.count)
        std::printf("position reports: %d, the plug-in's mean %.4f ms, slowest %.4f ms\n", g_reportTimes.count,
                    g_reportTimes.totalMs / g_reportTimes.count, g_reportTimes.slowestMs);
    if (!g_reportTimes.each.empty()) {
        auto& each = g_reportTimes.each;
        // nth_element puts the median (the upper middle one for an even count) at size/2 in linear
        // time. It reorders each, which driveCommand resets on the next drive; the factor 1e6
        // turns ms into ns.
        std::nth_element(each.begin(), each.begin() + each.size() / 2, each.end());
        std::printf("position reports' median: %.1f ns\n", each[each.size() / 2] * 1e6);
    }
    return writeOutputs("drive", error);
}

}  // namespace

void addGameCommands(Script& script) {
    script.add("stage", "stage N",
               "load stage N (Maps/tracks.ini section MapNN), game mode 13 then 1 with the car at the start",
               [](const Words& args, std::string& error) {
                   long n = 0;
                   char* end = nullptr;
                   // The comma expression stores n and then tests *end, so trailing characters
                   // such as "7x", or values outside 0-99, give the usage error.
                   if (args.size() != 1 || (n = std::strtol(args[0].c_str(), &end, 10), *end) || n < 0 || n > 99)
                       throw UsageError{"0-99"};
                   if (!loadStage(static_cast<int>(n), error)) return false;
                   int count = 0;
                   const PaceNoteRecord* notes = stageNotes(count);
                   auto& img = image();
                   // The car is placed at the stage's reference distance, and the clock and split
                   // times are zeroed, so a new stage starts clean.
                   resetCar(notes, count, img.currentStage->referenceDistance);
                   img.stageClock = 0;
                   for (float& split : img.splitTimes) split = 0;
                   std::printf("stage %ld: %s, %d pace notes, %.1f m\n", n, stageTrackFile().c_str(), count,
                               img.currentStage->length);
                   // The mode goes through StageLoading and then into Driving, as the help text's
                   // mode numbers say.
                   changeGameMode(rbr::gamemode::StageLoading);
                   changeGameMode(rbr::gamemode::Driving);
                   return true;
               });
    script.add("drive", "drive [--speed SPEED] [METRES]",
               "drive at 60 reports a second to METRES (default the end of the stage); writes the run's\n"
               "callouts as callouts-<n>.wav/.tsv (n counts the session's runs) and, unless it called nothing while an\n"
               "earlier run did, callouts.wav/.tsv; --speed drives as drive-at does",
               [](const Words& args, std::string& error) {
                   Words rest = args;
                   std::optional<SpeedPlan> plan;
                   // --speed is recognised only as the first word; its value is consumed with it,
                   // and the rest goes on as METRES.
                   if (!rest.empty() && rest[0] == "--speed") {
                       // A parse failure that left no message is a usage error; one with a message
                       // is reported as the command's error.
                       if (rest.size() < 2 || !(plan = SpeedPlan::parse(rest[1], error))) {
                           if (error.empty()) throw UsageError{};
                           return false;
                       }
                       rest.erase(rest.begin(), rest.begin() + 2);
                   }
                   return driveCommand(rest, plan, error);
               });
    script.add("drive-at", "drive-at SPEED [METRES]",
               "drive as drive does, but at SPEED whatever the road: m/s, or a TSV speed profile of\n"
               "\"location<TAB>speed\" rows (as speeds writes one)",
               [](const Words& args, std::string& error) {
                   std::optional<SpeedPlan> plan;
                   // The first word is the speed or the profile file; any second word is METRES.
                   if (args.empty() || args.size() > 2 || !(plan = SpeedPlan::parse(args[0], error))) {
                       if (error.empty()) throw UsageError{};
                       return false;
                   }
                   return driveCommand(Words(args.begin() + 1, args.end()), plan, error);
               });
    script.add("report", "report METRES [SPEED]",
               "one position report with the car at METRES and SPEED m/s (anything, even nan or past the end)",
               [](const Words& args, std::string& error) {
                   float at = 0, speed = 0;
                   // Anything strtof reads is accepted, including "nan" and locations past the
                   // end, as the help text says.
                   if (args.empty() || args.size() > 2 || !parseFloat(args[0], at) ||
                       (args.size() == 2 && !parseFloat(args[1], speed)))
                       throw UsageError{};
                   // Checked after parsing, so bad usage is reported before a missing stage.
                   if (!needStage(error)) return false;
                   setCar(at, speed);
                   reportFrame();
                   std::printf("reported %g m at %g m/s\n", at, speed);
                   return true;
               });
    script.add("replay", "replay",
               "game mode 8 and play the recorded run from its start to its end or a pause, on the manual clock;\n"
               "writes the callouts as drive does",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   if (!startReplay(error)) return false;
                   // The caller's clock choice is restored after the replay.
                   const bool wasManual = manualClock();
                   setManualClock(true);  // no waiting in a script, whatever the replay's speed
                   int reports = 0;
                   for (;;) {
                       // Each pass plays a frame before the checks, so at least one frame plays.
                       // The clock then moves one frame only when the loop continues.
                       replayFrame();
                       ++reports;
                       if (image().replay.state == kReplayPaused) {
                           std::printf("replay paused at %.1f m\n", carLocation());
                           break;
                       }
                       // The replay ends when the cursor reaches the last recorded frame, or after
                       // kMaxFrames frames.
                       if (replayCursor() + 1 >= static_cast<int>(frames().size()) || reports >= kMaxFrames) break;
                       advanceClock(kFrameSeconds);
                   }
                   setManualClock(wasManual);
                   std::printf("replayed to %.1f m (%d reports)\n", carLocation(), reports);
                   return writeOutputs("replay", error);
               });
    script.add("replay-start", "replay-start", "game mode 8 with the recorded run at its start, playing; no frame yet",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   return startReplay(error);
               });
    script.add("replay-for", "replay-for SECONDS",
               "SECONDS of host time in the running replay, a frame every 1/60 s on the manual clock; prints the\n"
               "replay clock (the executable's counter slot), the car and the replay sound's calls",
               [](const Words& args, std::string& error) {
                   float seconds = 0;
                   // !(seconds >= 0) also rejects nan; 3600 s is the upper bound.
                   if (args.size() != 1 || !parseFloat(args[0], seconds) || !(seconds >= 0) || seconds > 3600)
                       throw UsageError{};
                   if (image().gameMode != rbr::gamemode::Replay || frames().size() < 2) {
                       error = "no replay running (use 'replay-start')";
                       return false;
                   }
                   // The clock is left manual afterwards, unlike 'replay', which restores it.
                   setManualClock(true);
                   const size_t samplesBefore = soundStats().samples;
                   // lround gives the frame count, e.g. 2.5 s at 1/60 s gives 150 frames, each
                   // advancing the clock before its replay frame.
                   for (long n = std::lround(seconds / kFrameSeconds); n > 0; --n) {
                       advanceClock(kFrameSeconds);
                       replayFrame();
                   }
                   std::printf("replay clock %.3f s, stage clock %.3f s, car at %.1f m, state %d, replay sounds %lu, "
                               "step %d\n",
                               replayClock(), image().stageClock, carLocation(), image().replay.state,
                               replaySoundCalls(), image().replayStepCounter);
                   std::string samples;
                   // Lists only the samples queued during these frames, by their index in the
                   // sound timeline.
                   for (size_t i = samplesBefore; i < soundStats().samples; ++i) samples += " " + timelineSample(i);
                   std::printf("replay samples%s\n", samples.c_str());
                   return true;
               });
    script.add("clock", "clock manual|real",
               "the host's real clock behind its import slots, which the plug-in reads too: manual (moved only by\n"
               "the replay frames the script plays and by 'wait') or the machine's",
               [](const Words& args, std::string& error) {
                   if (args.size() != 1 || (args[0] != "manual" && args[0] != "real")) throw UsageError{};
                   setManualClock(args[0] == "manual");
                   return true;
                });
    script.add("driver", "driver demo|fast",
               "the driver of the next drives: demo takes each bend at the speed its radius allows (up to 50 m/s); fast drives flat "
               "out at up to 45 m/s",
               [](const Words& args, std::string& error) {
                   if (args.size() != 1 || (args[0] != "demo" && args[0] != "fast")) throw UsageError{};
                   setDriverProfile(args[0] == "fast" ? DriverProfile::Fast : DriverProfile::Demo);
                   std::printf("driver %s\n", args[0].c_str());
                   return true;
               });
    script.add("speeds", "speeds FILE",
               "write the recorded run's speed along the stage as a TSV speed profile (location, speed) for "
               "korvane-notes check and report",
               [](const Words& args, std::string& error) {
                   if (args.size() != 1) throw UsageError{};
                   if (frames().empty()) {
                       error = "nothing recorded (use 'drive' first)";
                       return false;
                   }
                   std::FILE* out = std::fopen(args[0].c_str(), "w");
                   if (!out) {
                       error = "cannot write " + args[0];
                       return false;
                   }
                   std::fprintf(out, "location\tspeed\n");
                   // last starts far below any location, so the first frame is always written. A
                   // later frame is written only 1 m or more past the last one written, e.g.
                   // frames at 0, 0.4 and 1.0 write 0 and 1.0; rest[0] goes in the speed column.
                   float last = -1e9f;
                   for (const auto& f : frames()) {
                       if (f.location < last + 1.0f) continue;  // a metre apart is fine enough
                       last = f.location;
                       std::fprintf(out, "%.1f\t%.2f\n", f.location, f.rest[0]);
                   }
                   // fclose is checked because buffered writes can fail only when the file is
                   // closed.
                   const bool ok = std::fclose(out) == 0;
                   if (!ok) error = "cannot write " + args[0];
                   return ok;
               });
    script.add("notes", "notes", "print the host's pace-note table of the stage (location, call, flags)",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   int count = 0;
                   const PaceNoteRecord* notes = stageNotes(count);
                   std::printf("notes %d\n", count);
                   for (int i = 0; i < count; ++i)
                       std::printf("note %4d %9.1f %-28s flags 0x%08x value %d\n", i, notes[i].location,
                                   describeNote(notes[i], notes, count).c_str(), notes[i].flags, notes[i].value);
                   return true;
               });
    script.add("status", "status", "print game mode, stage, car, recording and the host's bank state",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   auto& img = image();
                   // Without a stage, "-" is printed; the temporary string from to_string lives
                   // until the printf call ends, so its c_str stays valid.
                   std::printf("status mode %d stage %s car %.1f m %.1f m/s clock %.2f s frames %d replay %d bank %s\n",
                               img.gameMode, img.currentStage ? std::to_string(img.currentStage->number).c_str() : "-",
                               carLocation(), img.car ? img.car->speed : 0.f, img.stageClock, img.frameCount,
                               img.replay.state, bankReleased() ? "released" : "kept");
                   return true;
               });
}

}  // namespace sim
