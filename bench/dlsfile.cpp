// Track files and BTB files, measured side by side in one run:
// - importing notes into a 64 MB track file (load, replace the notes, save) against the real `cp` of
//   the same file, also the first import with its one-time backup; goal: import <= 1.5 x cp. The save
//   flushes its file to disk before it takes the track file's place and cp does not, so the import is
//   also set against cp followed by `sync` of the copy; a track with a second hard link, which is
//   overwritten in place (the new file written twice, the old one kept to put back), is shown too;
// - exporting a stage's notes as a BTB file: 2,000 notes <= 50 ms, 100,000 notes <= 2 s.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "dls/DlsBuilder.h"
#include "dls/DlsFile.h"
#include "editor/file/BtbFile.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace rbr::dls;
using rbr::pacenotes::PaceNoteRecord;

namespace {

constexpr size_t kTrackBytes = 64u << 20;
constexpr int kRounds = 9;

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
    for (size_t i = 0; i < count; ++i)
        notes.push_back(PaceNoteRecord{uint16_t(i % 12), 0, 0x200, float(i) * 11.5f});
    return notes;
}

// A 64 MB track: most of it animation and spline data, as in a real stage.
void writeTrack(const fs::path& path) {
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
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
}

double seconds(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs a program (found on PATH) to its end, as a shell would.
void run(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
}

void import(const fs::path& track, const fs::path& backup, const std::vector<PaceNoteRecord>& notes) {
    DlsFile file(track.string());
    if (!file.load() || (!backup.empty() && !file.backup(backup.string()))) {
        std::fprintf(stderr, "import failed: %s\n", file.error().c_str());
        std::exit(1);
    }
    file.setPaceNotes(notes);
    if (!file.save()) {
        std::fprintf(stderr, "save failed: %s\n", file.error().c_str());
        std::exit(1);
    }
}

void verdict(const char* what, double value, double goal, const char* unit) {
    std::printf("%-44s %9.3f %-3s (goal <= %g %s) %s\n", what, value, unit, goal, unit, value <= goal ? "met" : "NOT MET");
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("korvane-bench-dls-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path original = dir / "original.dls", work = dir / "stage.dls", copied = dir / "copied.dls";
    writeTrack(original);
    fs::copy_file(original, work);
    const std::vector<PaceNoteRecord> notes = stageNotes(450);

    // Side by side: each round copies with cp, imports, and imports first time with the backup. Like
    // the import, which replaces the track file, cp replaces a copy that is there.
    fs::copy_file(original, copied);
    const fs::path linked = dir / "linked.dls";
    fs::copy_file(original, linked);
    fs::create_hard_link(linked, dir / "linked-name.dls");
    std::vector<double> cpTimes, cpSyncTimes, importTimes, firstTimes, linkedTimes;
    for (int round = 0; round < kRounds; ++round) {
        cpTimes.push_back(seconds([&] { run({"cp", original.string(), copied.string()}); }));
        // The save flushes its new file to disk; cp does not, unless asked to.
        cpSyncTimes.push_back(seconds([&] {
            run({"cp", original.string(), copied.string()});
            run({"sync", copied.string()});
        }));
        importTimes.push_back(seconds([&] { import(work, {}, notes); }));
        fs::remove_all(dir / "backup");
        firstTimes.push_back(seconds([&] { import(work, dir / "backup", notes); }));
        linkedTimes.push_back(seconds([&] { import(linked, {}, notes); }));
    }
    const double cpTime = median(cpTimes), cpSyncTime = median(cpSyncTimes), importTime = median(importTimes),
                 firstTime = median(firstTimes);
    std::printf("64 MB track file, median of %d rounds\n", kRounds);
    std::printf("%-44s %9.3f ms\n", "cp", cpTime * 1e3);
    std::printf("%-44s %9.3f ms\n", "cp, then sync of the copy", cpSyncTime * 1e3);
    std::printf("%-44s %9.3f ms\n", "import (load, replace notes, save)", importTime * 1e3);
    std::printf("%-44s %9.3f ms\n", "first import (with the backup copy)", firstTime * 1e3);
    const double linkedTime = median(linkedTimes);
    std::printf("%-44s %9.3f ms\n", "import into a hard-linked track (in place)", linkedTime * 1e3);
    verdict("import / cp", importTime / cpTime, 1.5, "x");
    verdict("import / (cp, then sync of the copy)", importTime / cpSyncTime, 1.5, "x");
    // The first import writes the file twice: the backup (a plain copy) and the new version (flushed).
    verdict("first import / (cp + cp with sync)", firstTime / (cpTime + cpSyncTime), 1.5, "x");
    std::printf("%-44s %9.3f x   (no goal: the new file is written twice)\n", "hard-linked import / (cp, then sync)",
                linkedTime / cpSyncTime);

    for (const auto& [count, goal] : {std::pair<size_t, double>{2000, 50}, {100000, 2000}}) {
        const std::vector<PaceNoteRecord> stage = stageNotes(count);
        std::vector<double> times;
        for (int round = 0; round < (count > 10000 ? 3 : kRounds); ++round) {
            const fs::path btb = dir / ("export-" + std::to_string(round) + ".ini");
            times.push_back(seconds([&] { rbr::pacenotes::file::BtbFile(btb.string()).write(stage); }));
            fs::remove(btb);
        }
        verdict(("BTB export of " + std::to_string(count) + " notes").c_str(), median(times) * 1e3, goal, "ms");
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
