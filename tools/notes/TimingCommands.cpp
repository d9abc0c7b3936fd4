#include "tools/notes/TimingCommands.h"

#include <cstdio>

#include "tools/notes/CalloutTiming.h"
#include "tools/notes/StageReport.h"
#include "tools/notes/TimingCheck.h"

namespace korvane::tools {

namespace {

// Without a speed the report shows a stage at about the demo driver's average pace.
constexpr const char* kReportSpeed = "20";

}  // namespace

int checkTiming(const std::vector<rbr::pacenotes::PaceNoteRecord>& notes, const TimingOptions& options,
                std::string& error) {
    std::optional<SpeedProfile> speed = SpeedProfile::parse(options.speed, error);
    if (!speed) return -1;
    const StageTiming timing = timeCallouts(notes, *speed, options.leadTime);
    const auto late = findLateNotes(timing, options.early);
    char lead[64];
    std::snprintf(lead, sizeof lead, " with a lead time of %.1f s", double(options.leadTime));
    std::fputs(formatLateNotes(late, timing, options.early, speed->describe() + lead).c_str(), stdout);
    return int(late.size());
}

bool reportTiming(const std::vector<rbr::pacenotes::PaceNoteRecord>& notes, const TimingOptions& options,
                  const std::string& title, const std::string& png, std::string& error) {
    std::optional<SpeedProfile> speed = SpeedProfile::parse(options.speed.empty() ? kReportSpeed : options.speed, error);
    if (!speed) return false;
    const StageTiming timing = timeCallouts(notes, *speed, options.leadTime);
    char lead[64];
    std::snprintf(lead, sizeof lead, ", lead time %.1f s", double(options.leadTime));
    if (!writeStageReport(png, title + " at " + speed->describe() + lead, timing, *speed, options.early > 0 ? options.early : 1.0,
                          error))
        return false;
    std::printf("%zu calls drawn into %s\n", timing.calls.size(), png.c_str());
    return true;
}

}  // namespace korvane::tools
