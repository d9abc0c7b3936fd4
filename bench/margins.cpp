// How early the co-driver's calls end on stages it was not tuned on: korvane-trackgen stages of 20
// seeds (none of them a demo stage), driven by the plug-in's own callout engine with the game folder's
// voice at 20, 30 and 45 m/s and on an accelerating run, with the fixed and the look-ahead timing. The
// car leaves the line from a standstill, launching at 8 m/s² until it is at the drive's speed; a car
// crossing the line already at 45 m/s, which no car can, is shown beside them.
// Prints one table: calls and whole call groups ending at least 1.0 s before the note, the median and
// 5th percentile margin, and the calls that end after the car is at the note. Not a timed benchmark:
// the figures follow from the notes and the sample lengths alone.
//   bench_margins [--seeds N] [--lead SECONDS]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/config/DefinitionSet.h"
#include "tools/notes/CalloutTiming.h"
#include "tools/notes/TimingCheck.h"
#include "tools/trackgen/StageGenerator.h"

namespace {

using korvane::tools::SpeedProfile;
using rbr::pacenotes::CalloutTiming;

constexpr double kEarly = 1.0;
constexpr uint32_t kFirstSeed = 1001;
constexpr float kLength = 6000.0f;

struct Drive {
    std::string name;
    SpeedProfile profile;
};

constexpr float kLaunch = 8.0f;  // m/s², harder than a rally car leaves the line

// `speed` (m/s at a location) from a standing start: a metre at a time while the launch is slower.
SpeedProfile launched(float (*speed)(float), const char* name) {
    std::vector<std::pair<float, float>> rows;
    for (float x = 0.0f;; x += 1.0f) {
        const float launch = std::sqrt(2.0f * kLaunch * x);
        rows.emplace_back(x, std::min(launch, speed(x)));
        if (launch >= speed(x)) break;
    }
    rows.emplace_back(kLength, speed(kLength));
    return SpeedProfile::fromRows(rows, name);
}

// From 12 m/s at the start to 45 m/s at the finish, as a car that keeps gaining speed.
float accelerating(float x) { return 12.0f + 33.0f * x / kLength; }

struct Pool {
    std::vector<double> margins;
    size_t groupsEarly = 0, after = 0;
    std::string afterNotes;  // where the calls that end after the car is there are

    void add(const korvane::tools::StageTiming& timing, uint32_t seed) {
        for (const auto& c : timing.calls) {
            if (c.reached < 0) continue;
            margins.push_back(c.margin());
            groupsEarly += c.groupMargin() >= kEarly;
            if (c.margin() >= 0) continue;
            ++after;
            char where[64];
            std::snprintf(where, sizeof where, "%s%.1f m (seed %u)", afterNotes.empty() ? "" : ", ",
                          double(c.note.location), seed);
            afterNotes += where;
        }
    }
    void print(const char* drive, const char* timing) {
        std::sort(margins.begin(), margins.end());
        const size_t n = margins.size();
        if (n == 0) return;
        const double early = double(std::count_if(margins.begin(), margins.end(), [](double m) { return m >= kEarly; }));
        const double median = n % 2 ? margins[n / 2] : (margins[n / 2 - 1] + margins[n / 2]) / 2;
        const double p5 = margins[size_t(std::ceil(0.05 * n)) - 1];
        std::printf("| %-14s | %-6s | %6zu | %9.1f %% | %10.1f %% | %6.2f s | %6.2f s | %5zu |\n", drive, timing, n,
                    100.0 * early / n, 100.0 * double(groupsEarly) / n, median, p5, after);
    }
};

}  // namespace

int main(int argc, char** argv) {
    int seeds = 20;
    float lead = 2.0f;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--seeds") seeds = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--lead") lead = float(std::atof(argv[i + 1]));
    }
    rbr::setHostFolder(KORVANE_GAME_DIR);
    rbr::pacenotes::DefinitionStore store;
    if (!rbr::pacenotes::config::loadDefinitionSet(store, "Rbr.ini", "Rbr.ini", [](uint32_t, const std::string&) {}) ||
        store.definitions().empty()) {
        std::fprintf(stderr, "bench_margins: no definitions in the game folder (build korvane_game_data)\n");
        return 1;
    }
    rbr::pacenotes::setDefinitionLookup(&store);

    std::vector<std::vector<rbr::pacenotes::PaceNoteRecord>> stages;
    for (int s = 0; s < seeds; ++s) {
        korvane::tools::StageOptions options;
        options.seed = kFirstSeed + uint32_t(s);
        options.length = kLength;
        stages.push_back(korvane::tools::generateNotes(options));
    }
    const std::vector<Drive> drives = {{"20 m/s", launched([](float) { return 20.0f; }, "20 m/s")},
                                       {"30 m/s", launched([](float) { return 30.0f; }, "30 m/s")},
                                       {"45 m/s", launched([](float) { return 45.0f; }, "45 m/s")},
                                       {"accelerating", launched(accelerating, "12 to 45 m/s")},
                                       {"45 m/s flying", SpeedProfile(45.0f)}};

    std::printf("korvane-trackgen seeds %u-%u, %.0f m each, lead time %.1f s; a call is early when its own sample\n"
                "ends at least %.1f s before the car is at the note, a call group when its modifier and the link word\n"
                "or distance after it do too; the accelerating run goes from 12 m/s at the start to 45 m/s at the finish.\n"
                "Every drive leaves the line from a standstill at %.0f m/s² up to its speed, except \"flying\", where the\n"
                "car crosses the line already at 45 m/s\n\n",
                kFirstSeed, kFirstSeed + uint32_t(seeds) - 1, double(kLength), double(lead), kEarly, double(kLaunch));
    std::printf("| drive          | timing |  calls | calls early | groups early |   median |  5th pct | after |\n");
    std::printf("|----------------|--------|--------|-------------|--------------|----------|----------|-------|\n");
    std::string afterLines;
    for (const Drive& drive : drives) {
        for (CalloutTiming timing : {CalloutTiming::Fixed, CalloutTiming::Ahead}) {
            Pool pool;
            for (size_t s = 0; s < stages.size(); ++s)
                pool.add(korvane::tools::timeCallouts(stages[s], drive.profile, lead, timing), kFirstSeed + uint32_t(s));
            const char* name = timing == CalloutTiming::Fixed ? "fixed" : "ahead";
            pool.print(drive.name.c_str(), name);
            if (!pool.afterNotes.empty()) afterLines += "  " + drive.name + " " + name + ": " + pool.afterNotes + "\n";
        }
    }
    // A car crossing the line at full speed is at a note 40 m on in less than a second: the calls before
    // it cannot all be said by then, whatever the timing.
    if (!afterLines.empty()) std::printf("\ncalls that end after the car is at the note, at their notes:\n%s", afterLines.c_str());
    rbr::pacenotes::setDefinitionLookup(nullptr);
    return 0;
}
