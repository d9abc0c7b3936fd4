// One position report of the callout engine on a 2000-note stage, with the car at the start, halfway and
// at the end (everything behind the call-out location played), against a bare loop over the same
// records that does only what the pass must: skip the notes already played from the first one and stop
// at the first note beyond the call-out location; and the look-ahead timing against the fixed one on
// the same reports. Prints the ratios, the allocations per report and which targets each case meets.
//   bench_callouts [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "../tests/unit/support/HostStandIn.h"
#include "codriver/PaceNoteHandler.h"
#include "core/host/Host.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteRecord.h"
#include "pacenotes/SampleLength.h"

// Every allocation of the process is counted.
static std::atomic<long> g_allocations{0};
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // both sides are malloc/free here
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using rbr::pacenotes::PaceNoteRecord;
namespace ids = rbr::pacenotes::ids;

constexpr int kNotes = 2000;
constexpr float kSpacing = 25.0f;  // metres between notes
constexpr float kSpeed = 30.0f, kLeadTime = 2.0f;
using rbr::pacenotes::CalloutTiming;

// A WAV header and `bytes` of 8-bit mono sound at 8 kHz: the look-ahead reads its length.
std::string wavOf(uint32_t bytes) {
    auto le = [](uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += char((v >> (8 * i)) & 0xFF);
        return out;
    };
    return "RIFF" + le(36 + bytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
           le(1, 2) + le(8, 2) + "data" + le(bytes, 4) + std::string(bytes, char(0x80));
}

// A stage of 2000 notes in host memory with definitions for every call, a car speed and a sound player
// that takes the samples and does nothing, in a host image where the plug-in's code finds it.
struct Stage : testsupport::HostStandIn {
    rbr::abi::HostStage stage{};
    std::vector<PaceNoteRecord> records;
    rbr::pacenotes::DefinitionStore definitions;
    std::unique_ptr<rbr::pacenotes::PaceNoteHandler> handler;

    Stage() {
        image.functions.stageLocation = [](rbr::abi::HostStage*, float raw) { return raw; };
        image.functions.carSpeed = [](rbr::abi::HostStage*) { return kSpeed; };
        image.functions.playSample = [](const void*, uint32_t, int32_t) {};
        image.calloutLeadTime = kLeadTime;
        image.gameMode = 1;
        image.currentStage = &stage;

        const uint32_t calls[] = {ids::HairpinLeft, ids::MediumRight, ids::FastLeft, ids::EasyRight, ids::KLeft,
                                  ids::Right90, ids::Bump, ids::OverCrest};
        records.push_back({ids::Start, 0, 0, 0.0f});
        for (int i = 1; i < kNotes - 1; ++i) {
            uint32_t flags = i % 7 == 0 ? uint32_t(PaceNoteRecord::Long) : 0u;
            records.push_back({static_cast<uint16_t>(calls[i % 8]), 0, flags, i * kSpacing});
        }
        records.push_back({ids::Finish, 0, 0, (kNotes - 1) * kSpacing});
        stage.paceNotes = {static_cast<int32_t>(records.size()), records.data()};

        rbr::pacenotes::config::PaceNoteDefinitions made;
        for (uint32_t id : calls) {
            auto d = std::make_shared<rbr::pacenotes::config::PaceNoteDefinition>(
                rbr::pacenotes::PaceNoteIds::instance().nameOf(id), id);
            d->link = id == ids::HairpinLeft ? "INTO" : "";
            d->samples = {wavOf(4000)};  // 0.5 s
            made.push_back(d);
        }
        for (const char* word : {"INTO", "AND", "LONG"}) {
            auto d = std::make_shared<rbr::pacenotes::config::PaceNoteDefinition>(word, 0);
            d->id = *rbr::pacenotes::PaceNoteIds::instance().findId(word);
            d->samples = {wavOf(3000)};
            made.push_back(d);
        }
        definitions.clear();
        definitions.add(made);
        rbr::pacenotes::setDefinitionLookup(&definitions);
        handler = std::make_unique<rbr::pacenotes::PaceNoteHandler>();
    }
    ~Stage() {
        handler.reset();
        rbr::pacenotes::setDefinitionLookup(nullptr);
    }

    // The car at a fraction of the stage with everything behind the call-out location played. Returns
    // the car's location and the index of the first note not yet called.
    std::pair<float, int> placeCar(double fraction) {
        const float location = static_cast<float>(fraction * (kNotes - 2)) * kSpacing + 1.0f;
        const float calloutLocation = location + kSpeed * kLeadTime;
        int next = -1;
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            PaceNoteRecord& r = records[i];
            r.flags &= ~uint32_t(PaceNoteRecord::Played);
            if (r.location <= calloutLocation || (r.isMarker() && r.location < location))
                r.flags |= PaceNoteRecord::Played;
            else if (next < 0 && !r.isMarker())
                next = i;
        }
        return {location, next};
    }
};

Stage& stage() {
    static Stage s;
    return s;
}

// What one report must at least do: walk from the first note to the first one not played beyond the
// call-out location.
__attribute__((noinline)) const PaceNoteRecord* bareLoop(const PaceNoteRecord* r, const PaceNoteRecord* end,
                                                         float calloutLocation) {
    for (; r != end; ++r) {
        if (r->flags & PaceNoteRecord::Played) continue;
        const uint32_t id = r->type;
        if (id >= ids::Start && id <= ids::EndOfTrack) continue;
        if (r->location > calloutLocation) break;
    }
    return r;
}

std::map<std::string, double> g_nanoseconds;
std::map<std::string, double> g_cpuNanoseconds;
std::map<std::string, double> g_allocationsPerReport;

void record(benchmark::State& state, const std::string& name, long allocations) {
    state.counters["allocs/report"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    g_allocationsPerReport[name] = static_cast<double>(allocations) / state.iterations();
}

std::string caseName(const char* kind, const benchmark::State& state) {
    return std::string(kind) + "/" + std::to_string(state.range(0)) + (state.range(1) ? "/ahead" : "/fixed");
}

void setTiming(Stage& s, const benchmark::State& state) {
    s.handler->setCalloutTiming(state.range(1) ? CalloutTiming::Ahead : CalloutTiming::Fixed);
}

void BM_NothingDue(benchmark::State& state) {
    auto& s = stage();
    const float location = s.placeCar(state.range(0) / 100.0).first;
    setTiming(s, state);
    // Looking ahead may call a note or two more at this place: once, before the reports counted.
    s.handler->handle(location, location, location);
    const long before = g_allocations.load();
    for (auto _ : state) s.handler->handle(location, location, location);
    record(state, caseName("due0", state), g_allocations.load() - before);
    if (s.handler->calloutState().andPending) state.SkipWithError("a call was made");
}

void BM_OneCallDue(benchmark::State& state) {
    auto& s = stage();
    auto [location, next] = s.placeCar(state.range(0) / 100.0);
    setTiming(s, state);
    PaceNoteRecord& due = s.records[next];
    // The car stands where exactly that note is within the call-out distance.
    const float at = due.location - kSpeed * kLeadTime + 0.5f;
    due.flags &= ~uint32_t(PaceNoteRecord::Played);
    s.handler->handle(at, at, at);
    const long before = g_allocations.load();
    for (auto _ : state) {
        due.flags &= ~uint32_t(PaceNoteRecord::Played);
        s.handler->handle(at, at, at);
    }
    record(state, caseName("due1", state), g_allocations.load() - before);
    (void)location;
}

void BM_BareLoop(benchmark::State& state) {
    auto& s = stage();
    const float location = s.placeCar(state.range(0) / 100.0).first;
    const PaceNoteRecord* first = s.records.data();
    const PaceNoteRecord* end = first + s.records.size();
    for (auto _ : state) {
        const float calloutLocation = location + kSpeed * kLeadTime;
        benchmark::DoNotOptimize(bareLoop(first, end, calloutLocation));
    }
}

// Five repetitions each: the fastest counts, so a busy machine moves the figures less.
BENCHMARK(BM_NothingDue)->ArgsProduct({{0, 50, 100}, {0, 1}})->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_OneCallDue)->ArgsProduct({{0, 50, 100}, {0, 1}})->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_BareLoop)->Arg(0)->Arg(50)->Arg(100)->Repetitions(5)->ReportAggregatesOnly(false);

// Keeps the time per iteration of every run for the verdict.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                // The fastest of the repetitions: what the code takes when nothing else gets in its way.
                const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
                auto keep = [&name](std::map<std::string, double>& into, double ns) {
                    auto it = into.find(name);
                    if (it == into.end() || ns < it->second) into[name] = ns;
                };
                keep(g_nanoseconds, run.GetAdjustedRealTime());
                keep(g_cpuNanoseconds, run.GetAdjustedCPUTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\none report on a %d-note stage against the bare loop over the same records\n", kNotes);
    for (const char* at : {"0", "50", "100"}) {
        const double bare = g_nanoseconds["BM_BareLoop/" + std::string(at)];
        for (const char* kind : {"NothingDue", "OneCallDue"}) {
            const std::string name = std::string("BM_") + kind + "/" + at + "/0";
            if (!g_nanoseconds.count(name) || bare <= 0) continue;
            const double ns = g_nanoseconds[name];
            const bool nothingDue = kind[0] == 'N';
            const double allocations =
                g_allocationsPerReport[(nothingDue ? "due0/" : "due1/") + std::string(at) + "/fixed"];
            std::printf("  %-10s car at %3s%%: %6.1f ns, bare loop %6.1f ns, ratio %5.2f, %.1f allocations"
                        "  [under 1 us: %s, ratio <= 1.5: %s%s]\n",
                        kind, at, ns, bare, ns / bare, allocations, ns < 1000 ? "yes" : "NO",
                        ns <= 1.5 * bare ? "yes" : "NO",
                        nothingDue ? (allocations == 0 ? ", no allocation: yes" : ", no allocation: NO") : "");
        }
    }
    // Processor time, which other programs on a shared machine barely move; the clock time beside it.
    std::printf("\nthe look-ahead timing against the fixed one, the same reports (processor time; clock time)\n");
    for (const char* at : {"0", "50", "100"}) {
        for (const char* kind : {"NothingDue", "OneCallDue"}) {
            const std::string fixed = std::string("BM_") + kind + "/" + at + "/0";
            const std::string ahead = std::string("BM_") + kind + "/" + at + "/1";
            if (!g_nanoseconds.count(fixed) || !g_nanoseconds.count(ahead)) continue;
            const bool nothingDue = kind[0] == 'N';
            const std::string key = (nothingDue ? "due0/" : "due1/") + std::string(at);
            const double fixedNs = g_cpuNanoseconds[fixed], aheadNs = g_cpuNanoseconds[ahead];
            const double clockRatio = g_nanoseconds[ahead] / g_nanoseconds[fixed];
            const double extra = g_allocationsPerReport[key + "/ahead"] - g_allocationsPerReport[key + "/fixed"];
            std::printf("  %-10s car at %3s%%: ahead %6.1f ns, fixed %6.1f ns, ratio %5.2f (clock %5.2f), %.1f "
                        "allocations more  [ratio <= 1.2: %s, no allocation of its own: %s]\n",
                        kind, at, aheadNs, fixedNs, aheadNs / fixedNs, clockRatio, extra,
                        aheadNs <= 1.2 * fixedNs ? "yes" : "NO", extra <= 0 ? "yes" : "NO");
        }
    }
    return 0;
}
