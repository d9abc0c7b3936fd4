/*
 * Entry points for the timing commands. Each one parses the speed, picks the engine timing and
 * times the callouts. checkTiming then prints the late notes and the figures and returns how many
 * notes are late, or -1 with `error` set when the speed does not parse. reportTiming draws the PNG
 * instead and falls back to a default speed when none is given.
 */
#include "tools/notes/TimingCommands.h"

#include <cstdio>

#include "core/Settings.h"
#include "tools/notes/CalloutTiming.h"
#include "tools/notes/StageReport.h"
#include "tools/notes/TimingCheck.h"

namespace korvane::tools {

namespace {

// Without a speed the report shows a stage at about the demo driver's average pace.
constexpr const char* kReportSpeed = "20";

const char* timingName(rbr::pacenotes::CalloutTiming timing) {
    // Any timing other than Fixed prints as "ahead".
    return timing == rbr::pacenotes::CalloutTiming::Fixed ? "fixed" : "ahead";
}

}  // namespace

rbr::pacenotes::CalloutTiming engineTiming(const TimingOptions& options) {
    // An empty option takes the stored setting; any given value other than "fixed" selects Ahead.
    const bool fixed = options.timing.empty() ? rbr::CalloutTimingSetting().fixed() : options.timing == "fixed";
    return fixed ? rbr::pacenotes::CalloutTiming::Fixed : rbr::pacenotes::CalloutTiming::Ahead;
}

int checkTiming(const std::vector<rbr::pacenotes::PaceNoteRecord>& notes, const TimingOptions& options,
                std::string& error) {
    // Here an empty speed is neither a number nor an openable path, so the check fails with
    // `error` set.
    std::optional<SpeedProfile> speed = SpeedProfile::parse(options.speed, error);
    if (!speed) return -1;
    const auto engine = engineTiming(options);
    const StageTiming timing = timeCallouts(notes, *speed, options.leadTime, engine);
    const auto late = findLateNotes(timing, options.early);
    char lead[96];
    std::snprintf(lead, sizeof lead, " with a lead time of %.1f s and the %s timing", double(options.leadTime),
                  timingName(engine));
    std::fputs(formatLateNotes(late, timing, options.early, speed->describe() + lead).c_str(), stdout);
    std::printf("%s\n", formatFigures(timingFigures(timing, options.early), options.early).c_str());
    // 0 when every reached call ends in time.
    return int(late.size());
}

bool reportTiming(const std::vector<rbr::pacenotes::PaceNoteRecord>& notes, const TimingOptions& options,
                  const std::string& title, const std::string& png, std::string& error) {
    // An empty speed becomes the constant 20 m/s.
    std::optional<SpeedProfile> speed = SpeedProfile::parse(options.speed.empty() ? kReportSpeed : options.speed, error);
    if (!speed) return false;
    const auto engine = engineTiming(options);
    const StageTiming timing = timeCallouts(notes, *speed, options.leadTime, engine);
    char lead[96];
    std::snprintf(lead, sizeof lead, ", lead time %.1f s, %s timing", double(options.leadTime), timingName(engine));
    // The title carries the speed and lead, as in "<title> at 20 m/s, lead time 1.0 s, fixed
    // timing".
    if (!writeStageReport(png, title + " at " + speed->describe() + lead, timing, *speed, options.early, error))
        return false;
    std::printf("%zu calls drawn into %s\n", timing.calls.size(), png.c_str());
    return true;
}

}  // namespace korvane::tools
