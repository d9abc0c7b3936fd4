#include "reports/CalloutMargins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "reports/CalloutSummary.h"
#include "audio/SoundPlayer.h"

namespace sim {

using rbr::pacenotes::PaceNoteRecord;

namespace {

struct Point {
    double time;
    float location;
};

struct Margins {
    std::vector<Point> way;                // the car's reports, in run time order
    std::map<size_t, float> mainSamples;   // timeline index -> location of the note it calls
};

Margins& margins() {
    static Margins m;
    return m;
}

bool isFinish(const PaceNoteRecord& r) {
    return !(r.flags & PaceNoteRecord::StandardCall) && r.type == rbr::pacenotes::ids::Finish;
}

constexpr uint32_t kModifiers = PaceNoteRecord::ExclusiveModifiers | PaceNoteRecord::Maybe;

// The first run time from `from` on at which the car is at or beyond `location`, between reports by
// linear interpolation; none when it never gets there.
std::optional<double> reachTime(float location, double from) {
    const auto& way = margins().way;
    auto it = std::lower_bound(way.begin(), way.end(), from, [](const Point& p, double t) { return p.time < t; });
    if (it != way.begin()) --it;  // the report that queued the sample may already be there
    for (; it != way.end(); ++it) {
        if (it->location < location) continue;
        if (it->time <= from || it == way.begin()) return std::max(it->time, from);
        const Point& before = *(it - 1);
        if (before.location >= location || before.time < from) return std::max(it->time, from);
        const double t = before.time + (it->time - before.time) * (location - before.location) /
                                           (it->location - before.location);
        return std::max(t, from);
    }
    return std::nullopt;
}

}  // namespace

void forgetMargins() {
    Margins().way.swap(margins().way);
    margins().mainSamples.clear();
}

void noteCarAt(double runTime, float location) {
    if (std::isfinite(location)) margins().way.push_back({runTime, location});
}

void noteCalls(const std::vector<PaceNoteRecord>& called, size_t firstSample, size_t endSample) {
    std::vector<size_t> calls;  // the call samples of the report: not link words, not distances
    for (size_t i = firstSample; i < endSample; ++i)
        if (sampleKind(timelineSample(i)) == 'c') calls.push_back(i);
    size_t next = 0;
    for (size_t n = 0; n < called.size() && next < calls.size(); ++n) {
        // FINISH is said once the car has crossed the line: it warns of nothing and has no margin.
        const size_t main = calls[next++];
        if (!isFinish(called[n])) margins().mainSamples[main] = called[n].location;
        const size_t notesLeft = called.size() - n - 1;
        if ((called[n].flags & kModifiers) && calls.size() - next > notesLeft) ++next;
    }
}

std::optional<double> callMargin(size_t index) {
    auto it = margins().mainSamples.find(index);
    if (it == margins().mainSamples.end()) return std::nullopt;
    const SampleTiming timing = timelineTiming(index);
    if (timing.start < 0) return std::nullopt;  // never sounded
    const std::optional<double> reached = reachTime(it->second, timing.queued);
    if (!reached) return std::nullopt;
    return *reached - (timing.start + timing.seconds);
}

MarginFigures marginFigures(size_t firstSample, size_t endSample) {
    std::vector<double> values;
    auto& main = margins().mainSamples;
    for (auto it = main.lower_bound(firstSample); it != main.end() && it->first < endSample; ++it)
        if (std::optional<double> m = callMargin(it->first)) values.push_back(*m);
    MarginFigures f;
    f.count = values.size();
    if (values.empty()) return f;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    f.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    // Nearest rank: the smallest value with at least 5 % of the calls at or below it.
    f.percentile5 = values[static_cast<size_t>(std::ceil(0.05 * n)) - 1];
    f.earlyShare = double(std::count_if(values.begin(), values.end(), [](double v) { return v >= kEarlyEnough; })) / n;
    return f;
}

std::string formatMargins(const MarginFigures& f) {
    if (f.count == 0) return "margins: none";
    char line[160];
    std::snprintf(line, sizeof line,
                  "margins of %zu calls: median %.2f s, 5th percentile %.2f s, %.1f %% at least %.1f s early", f.count,
                  f.median, f.percentile5, 100.0 * f.earlyShare, kEarlyEnough);
    return line;
}

}  // namespace sim
