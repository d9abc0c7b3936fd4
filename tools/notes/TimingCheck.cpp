/*
 * Turns a StageTiming into a list of late notes with advice, and into summary figures.
 * findLateNotes flags each reached call whose sample ends less than `early` before its note. For
 * each one, fixFor walks back over calls that waited to find the head of the back-to-back run.
 * timingFigures collects the margins of reached calls into shares, a median and a 5th percentile,
 * and the formatters turn both into text. Everything reads the calls in queued order, as
 * StageTiming keeps them.
 */
#include "tools/notes/TimingCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvane::tools {

namespace {

constexpr double kWaiting = 0.05;  // seconds: a call that starts later than this waited for another

// A late call has waited behind the calls before it: they are said back to back. Calling only this note
// earlier does not help, since it still waits; the whole run from its first call must start earlier.
// A sticky setting at the call before the run moves every call of the run by the same time.
std::string fixFor(const std::vector<CallTiming>& calls, size_t late, double early) {
    // Walks back while a call waited more than 50 ms. It stops at the call that started almost at
    // once, or at index 0, which is taken as the head of the run.
    size_t first = late;
    while (first > 0 && calls[first].waited() > kWaiting) --first;
    // Time needed is `early` minus the margin plus 0.2 s, rounded up to tenths: early 1.0 s and
    // margin 0.35 s give 0.85, so 0.9 s.
    const double seconds = std::ceil((early - calls[late].margin() + 0.2) * 10.0) / 10.0;
    // Distance is that time at the run head's speed at its note, rounded up to 5 m: 0.9 s at 22
    // m/s is 19.8 m, so 20 m.
    const double metres = std::ceil(seconds * calls[first].speedAtNote / 5.0) * 5.0;
    // The setting is suggested 0.1 m past the note before the run, or at 0.1 m when the run starts
    // at the first call.
    const float place = first > 0 ? calls[first - 1].note.location + 0.1f : 0.1f;
    char text[320];
    if (first == late) {
        std::snprintf(text, sizeof text,
                      "call it earlier: a CALLOUT_TIME of %.1f s or a CALLOUT_DISTANCE of %.0f m at %.1f m", seconds,
                      metres, double(place));
    } else {
        std::snprintf(text, sizeof text,
                      "the calls from the %s at %.1f m on are said back to back: call them earlier with a sticky "
                      "CALLOUT_TIME of %.1f s (or CALLOUT_DISTANCE of %.0f m) at %.1f m, ended by one of 0 after "
                      "the run, or join close calls into one with a link word",
                      calls[first].name.c_str(), double(calls[first].note.location), seconds, metres, double(place));
    }
    return text;
}

}  // namespace

std::vector<LateNote> findLateNotes(const StageTiming& timing, double early) {
    std::vector<LateNote> late;
    for (size_t i = 0; i < timing.calls.size(); ++i) {
        const CallTiming& call = timing.calls[i];
        // Unreached calls are skipped, and a margin of exactly `early` is not late.
        if (call.reached >= 0 && call.margin() < early) late.push_back({call, fixFor(timing.calls, i, early)});
    }
    return late;
}

TimingFigures timingFigures(const StageTiming& timing, double early) {
    std::vector<double> margins;
    size_t groups = 0;
    TimingFigures f;
    for (const CallTiming& c : timing.calls) {
        if (c.reached < 0) continue;
        margins.push_back(c.margin());
        // Groups are counted over the same reached calls, so groupsEarly shares the denominator of
        // callsEarly.
        groups += c.groupMargin() >= early;
        f.after += c.margin() < 0;
    }
    f.calls = margins.size();
    if (margins.empty()) return f;
    std::sort(margins.begin(), margins.end());
    const size_t n = margins.size();
    f.callsEarly = double(std::count_if(margins.begin(), margins.end(), [early](double m) { return m >= early; })) / n;
    f.groupsEarly = double(groups) / n;
    // Sorted margins {-0.5, 1, 2, 3} give a median of (1 + 2) / 2 = 1.5.
    f.median = n % 2 ? margins[n / 2] : (margins[n / 2 - 1] + margins[n / 2]) / 2;
    // Nearest rank, as the simulator counts it.
    f.percentile5 = margins[size_t(std::ceil(0.05 * n)) - 1];
    return f;
}

std::string formatFigures(const TimingFigures& f, double early) {
    // No reached calls, so no figures.
    if (f.calls == 0) return "margins: none";
    char line[256];
    std::snprintf(line, sizeof line,
                  "margins of %zu calls: %.1f %% at least %.1f s early (call groups %.1f %%), median %.2f s, 5th "
                  "percentile %.2f s, %zu after the note",
                  f.calls, 100.0 * f.callsEarly, early, 100.0 * f.groupsEarly, f.median, f.percentile5, f.after);
    return line;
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
    // The total counts every queued call, unreached ones included.
    std::snprintf(line, sizeof line, "%zu of %zu calls late at %s (a call must end %.1f s before its note)\n",
                  late.size(), timing.calls.size(), speed.c_str(), early);
    out += line;
    return out;
}

}  // namespace korvane::tools
