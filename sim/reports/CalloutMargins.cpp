#include "reports/CalloutMargins.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "host/HostNames.h"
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
constexpr unsigned kEmptyCall = 4075, kSoundFile = 4078, kOnto = 4082, kInto = 4083, kAnd = 4084;

// "onto", "into" or "and" for a note that is itself a link word, else empty.
std::string linkWordOf(unsigned id) {
    switch (id) {
        case kOnto: return "onto";
        case kInto: return "into";
        case kAnd: return "and";
        default: return "";
    }
}

// The word a timeline sample says, by its file name: "into" for ".../into.wav" or "bank:INTO".
std::string sampleWord(size_t index) {
    std::string name = timelineSample(index);
    name = name.rfind("bank:", 0) == 0 ? name.substr(5) : name.substr(name.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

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
    // Link words and distances said after a call, and an "and" said before one, are nobody's main sample.
    std::vector<char> kinds;
    for (size_t i = firstSample; i < endSample; ++i) kinds.push_back(sampleKind(timelineSample(i)));
    auto callsFrom = [&kinds](size_t at) { return size_t(std::count(kinds.begin() + long(at), kinds.end(), 'c')); };
    size_t cursor = 0;
    for (size_t n = 0; n < called.size() && cursor < kinds.size(); ++n) {
        const PaceNoteRecord& note = called[n];
        const unsigned id = noteId(note);
        const std::string word = linkWordOf(id);
        size_t main = cursor;
        if (!word.empty()) {
            // A note that is itself a link word: its sample is that word (after a pending "and" when it is
            // an AND note too).
            while (main < kinds.size() && sampleWord(firstSample + main) != word) ++main;
            if (main + 1 < kinds.size() && word == "and" && sampleWord(firstSample + main + 1) == word) ++main;
        } else {
            size_t notesLeft = 0;  // notes after this one that speak a call sample
            for (size_t k = n + 1; k < called.size(); ++k) notesLeft += linkWordOf(noteId(called[k])).empty();
            // A SOUND_FILE note without a sample sounds nothing: it takes no other note's sample.
            if (id == kSoundFile && callsFrom(cursor) <= notesLeft) continue;
            while (main < kinds.size() && kinds[main] != 'c') ++main;
        }
        if (main >= kinds.size()) break;
        // FINISH is said once the car has crossed the line and EMPTY_CALL says nothing: no margin.
        if (!isFinish(note) && id != kEmptyCall) margins().mainSamples[firstSample + main] = note.location;
        cursor = main + 1;
        if (word.empty() && (note.flags & kModifiers)) {
            size_t notesLeft = 0;
            for (size_t k = n + 1; k < called.size(); ++k) notesLeft += linkWordOf(noteId(called[k])).empty();
            size_t modifier = cursor;
            while (modifier < kinds.size() && kinds[modifier] != 'c') ++modifier;
            if (modifier < kinds.size() && callsFrom(modifier) > notesLeft) cursor = modifier + 1;
        }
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
