// The host operations the callout pass makes per position report, read the way the plug-in reads them
// now (each location resolved from the host's profile on every use: module base, offset, the pointers on
// the way) against the way it read them before (one struct at a fixed offset from the load address, the
// current stage's fields through its pointer), side by side in one run. Prints the ratio and the goal
// (at most 1.1x is the goal of the whole pass; this is its host-access part alone).
//   bench_hostpaths
#include <benchmark/benchmark.h>

#include <cstdio>

#include "../tests/unit/support/HostStandIn.h"
#include "core/host/Host.h"
#include "core/host/HostOptions.h"
#include "platform/Module.h"

namespace {

struct Host : testsupport::HostStandIn {
    rbr::abi::HostStage stage{};
    rbr::abi::HostCar car{};
    Host() {
        image.gameMode = 1;
        image.currentStage = &stage;
        image.car = &car;
        image.calloutLeadTime = 2.0f;
        image.displayOptions[1] = 1;
        stage.paceNotes = {100, &stage};
        image.functions.stageLocation = [](rbr::abi::HostStage*, float raw) { return raw; };
        image.functions.carSpeed = [](rbr::abi::HostStage*) { return 30.0f; };
    }
};

Host& host() {
    static Host h;
    return h;
}

// What the pass reads: game mode, current stage, its pace-note table and suspension, the lead time, a
// display option, the car position, and two host calls.
void ThroughProfile(benchmark::State& state) {
    host();
    float raw = 0;
    for (auto _ : state) {
        raw += 1.0f;
        float sum = float(rbr::gameMode()) + rbr::calloutLeadTime() + float(rbr::displayOption(rbr::DisplayOption::ShowPaceNotes));
        rbr::abi::HostStage* stage = rbr::currentStage();
        if (stage && !rbr::calloutSuspended(stage)) {
            sum += float(rbr::stagePaceNotes()->count);
            sum += rbr::stageLocation(stage, raw) + rbr::carSpeed(stage) + *rbr::carRawPosition();
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The same through the layout compiled in, as before: the module base kept, the image at a fixed offset,
// function pointers in its table.
void DirectStruct(benchmark::State& state) {
    host();
    auto* base = static_cast<char*>(rbr::moduleBase());
    float raw = 0;
    for (auto _ : state) {
        raw += 1.0f;
        benchmark::DoNotOptimize(base);
        auto* image = reinterpret_cast<rbr::abi::HostImage*>(base + testsupport::HostStandIn::kImageOffset);
        float sum = float(image->gameMode) + image->calloutLeadTime + float(image->displayOptions[1]);
        rbr::abi::HostStage* stage = image->currentStage;
        if (stage && stage->calloutSuspended == 0) {
            sum += float(stage->paceNotes.count);
            sum += image->functions.stageLocation(stage, raw) + image->functions.carSpeed(stage) +
                   (image->car ? image->car->rawPosition : 0.0f);
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(DirectStruct);
BENCHMARK(ThroughProfile);

class Ratio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) (r.benchmark_name() == "DirectStruct" ? direct : profile) = r.GetAdjustedCPUTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (direct > 0)
            std::printf("host access of one report: direct %.1f ns, through the profile %.1f ns, %.2fx (%+.1f ns)\n",
                        direct, profile, profile / direct, profile - direct);
    }
    double direct = 0, profile = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
