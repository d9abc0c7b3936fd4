#include "tools/notes/TimingCheck.h"

#include <cmath>
#include <cstdio>

namespace korvane::tools {

namespace {

// Calls at most this far apart are joined by the engine: the next call's link word within 12 m, "and"
// up to 22 m.
constexpr float kLinkedGap = 22.0f;
// A call this close behind the previous one is better joined to it than called on its own.
constexpr float kJoinableGap = 45.0f;

std::string fixFor(const CallTiming& call, const CallTiming* previous, double early) {
    char text[256];
    const double needed = early - call.margin();
    const float gap = previous ? call.note.location - previous->note.location : 1e9f;
    if (previous && call.waited() > 0.05 && gap > kLinkedGap && gap <= kJoinableGap) {
        // It waits behind the previous call: said as one phrase with it, the wait goes.
        std::snprintf(text, sizeof text,
                      "join it to the %s at %.1f m with a link word: move it within %.0f m of it (%.1f m apart now)",
                      previous->name.c_str(), double(previous->note.location), double(kLinkedGap), double(gap));
        return text;
    }
    // Called earlier by the time it lacks, with a little to spare; the setting note goes right after the
    // previous call, since a setting lasts until the next call.
    const double seconds = std::ceil((needed + 0.2) * 10.0) / 10.0;
    const double metres = std::ceil(seconds * call.speedAtNote / 5.0) * 5.0;
    const float place = previous ? previous->note.location + 0.1f : std::max(0.0f, call.note.location - 1.0f);
    std::snprintf(text, sizeof text,
                  "call it earlier: a CALLOUT_DISTANCE of %.0f m or a CALLOUT_TIME of %.1f s at %.1f m", metres,
                  seconds, double(place));
    return text;
}

}  // namespace

std::vector<LateNote> findLateNotes(const StageTiming& timing, double early) {
    std::vector<LateNote> late;
    const CallTiming* previous = nullptr;
    for (const auto& call : timing.calls) {
        if (call.reached >= 0 && call.margin() < early) late.push_back({call, fixFor(call, previous, early)});
        previous = &call;
    }
    return late;
}

std::string formatLateNotes(const std::vector<LateNote>& late, const StageTiming& timing, double early,
                            const std::string& speed) {
    std::string out;
    char line[512];
    for (const auto& n : late) {
        const CallTiming& c = n.call;
        std::snprintf(line, sizeof line,
                      "late: note %zu at %.1f m %s: its call ends %.2f s %s the car is there (called at %.1f m, "
                      "%.1f m/s, waited %.2f s); fix: %s\n",
                      c.index, double(c.note.location), c.name.c_str(), std::fabs(c.margin()),
                      c.margin() < 0 ? "after" : "before", double(c.calledAt), double(c.speedAtNote), c.waited(),
                      n.fix.c_str());
        out += line;
    }
    std::snprintf(line, sizeof line, "%zu of %zu calls late at %s (a call must end %.1f s before its note)\n",
                  late.size(), timing.calls.size(), speed.c_str(), early);
    out += line;
    return out;
}

}  // namespace korvane::tools
