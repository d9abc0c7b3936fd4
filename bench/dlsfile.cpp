// Saving pace notes into a large track file (load, replace the notes, canonical save with the atomic
// replace) against plainly copying the same file. Target: at most 1.3 times the copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "dls/DlsBuilder.h"
#include "dls/DlsFile.h"

namespace fs = std::filesystem;
using namespace rbr::dls;
using rbr::pacenotes::PaceNoteRecord;

namespace {

constexpr size_t kTrackBytes = 64u << 20;

fs::path folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("korvane-bench-dls-" + std::to_string(std::random_device{}()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::vector<uint8_t> noise(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const uint32_t v = random();
        std::memcpy(bytes.data() + i, &v, 4);
    }
    return bytes;
}

std::vector<PaceNoteRecord> stageNotes(size_t count) {
    std::vector<PaceNoteRecord> notes;
    for (size_t i = 0; i < count; ++i) notes.push_back(PaceNoteRecord{uint16_t(i % 12), 0, 0x200, float(i) * 11.5f});
    return notes;
}

// A 64 MB track: most of it animation and spline data, as in a real stage.
const fs::path& trackFile() {
    static const fs::path path = [] {
        DlsTrackData track;
        uint32_t seed = 1;
        for (const char* name : {"Track", "Cameras", "Driveline"}) {
            DlsSetData set;
            set.name = name;
            for (int32_t c = SigTriggerData; c < RallySchoolData; ++c) set.channel(c) = {64, noise(4096, seed++)};
            set.channel(AnimationChannel) = {1000, noise(kTrackBytes / 4, seed++)};
            set.setPaceNotes(stageNotes(400));
            track.sets.push_back(set);
        }
        for (int32_t t = TriggerData; t < Names; ++t) track.topLevel[t] = noise(256 * 1024, seed++);
        track.topLevel[Splines] = noise(kTrackBytes / 4 - 2 * 1024 * 1024, seed++);
        const std::vector<uint8_t> image = buildDlsImage(track);
        fs::path p = folder() / "stage.dls";
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        return p;
    }();
    return path;
}

void SaveNotesIntoTrackFile(benchmark::State& state) {
    const fs::path work = folder() / "saved.dls";
    fs::copy_file(trackFile(), work, fs::copy_options::overwrite_existing);
    const std::vector<PaceNoteRecord> notes = stageNotes(450);
    for (auto _ : state) {
        DlsFile file(work.string());
        if (!file.load()) state.SkipWithError("load failed");
        file.setPaceNotes(notes);
        if (!file.save()) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(work)));
}

void CopyTrackFile(benchmark::State& state) {
    const fs::path work = folder() / "copied.dls";
    for (auto _ : state) fs::copy_file(trackFile(), work, fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(work)));
}

BENCHMARK(SaveNotesIntoTrackFile)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CopyTrackFile)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Keeps the real time of each run so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    trackFile();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto save = reporter.times.find("SaveNotesIntoTrackFile");
    const auto copy = reporter.times.find("CopyTrackFile");
    if (save != reporter.times.end() && copy != reporter.times.end() && copy->second > 0) {
        const double ratio = save->second / copy->second;
        std::printf("save/copy ratio: %.2f (target <= 1.30) %s\n", ratio, ratio <= 1.3 ? "met" : "NOT MET");
    }
    std::error_code ignored;
    fs::remove_all(folder(), ignored);
    benchmark::Shutdown();
    return 0;
}
