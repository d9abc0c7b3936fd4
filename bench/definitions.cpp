// Reading a whole definition set: about 300 pace-note definitions in 20 category files and a ranges
// file, generated here, read from the files every time (no category cache). Target: at most 30 ms
// natively. Prints the time; given the time of the same reads through the win32 backend under wine64
// (`--compare <ms>`, see definitions-wine.sh) it prints their ratio too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/config/DefinitionFiles.h"

namespace fs = std::filesystem;
using namespace rbr::pacenotes;

namespace {

// With these counts a set holds 2 × 10 × 15 = 300 pace-note definitions plus 24 ranges, 324 in
// all, and main checks the first load against that figure.
constexpr int kPackages = 2;
constexpr int kCategoriesPerPackage = 10;
constexpr int kDefinitionsPerCategory = 15;
constexpr int kRanges = 24;
constexpr double kTargetMs = 30.0;

// Each definition takes its standard from this table by id % 10, so id 105 gets EASYLEFT.
const char* const kStandard[] = {"HAIRPINLEFT", "90_LEFT", "KLEFT", "MEDIUMLEFT", "FASTLEFT", "EASYLEFT",
                                 "JUMP", "OVERCREST", "CARE", "CAUTION"};

void write(const fs::path& file, const std::string& text) {
    // The stream does not create folders, so the parents are made first; binary mode writes the
    // text byte for byte.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A game folder holding config/pacenotes/Bench.ini and config/ranges/Bench.ini.
fs::path generate() {
    // A random suffix keeps two runs from sharing one folder.
    fs::path root = fs::temp_directory_path() / ("korvane-bench-defs-" + std::to_string(std::random_device{}()));
    fs::path config = root / "Plugins" / "Korvane" / "config";
    std::string chosen;
    // The id runs on across packages and categories, so the definitions get the distinct ids 100
    // to 399.
    int id = 100;
    for (int p = 0; p < kPackages; ++p) {
        // The top file names each package as package<p>\package.ini, which is written below at
        // pacenotes/package<p>/package.ini.
        chosen += "[PACKAGE::P" + std::to_string(p) + "]\nfile=package" + std::to_string(p) + "\\package.ini\n";
        std::string package;
        for (int c = 0; c < kCategoriesPerPackage; ++c) {
            std::string name = "cat" + std::to_string(c) + ".ini";
            package += "[CATEGORY::C" + std::to_string(p) + "_" + std::to_string(c) + "]\nfile=" + name + "\n";
            std::string category = "; generated\n";
            for (int d = 0; d < kDefinitionsPerCategory; ++d, ++id) {
                // Every definition has a link, a texture, a column from 0 to 2 and two sounds.
                category += "[PACENOTE::CALL" + std::to_string(id) + "]\nid=" + std::to_string(id) +
                            "\nlink=INTO\ntexture=tex" + std::to_string(id) + "\nstandard=" + kStandard[id % 10] +
                            "\ncolumn=" + std::to_string(d % 3) + "\nSounds=2\nSnd0=NORMAL::call" +
                            std::to_string(id) + ".wav\nSnd1=OTHER::call" + std::to_string(id) + "_2.wav\n\n";
            }
            write(config / "pacenotes" / ("package" + std::to_string(p)) / name, category);
        }
        write(config / "pacenotes" / ("package" + std::to_string(p)) / "package.ini", package);
    }
    write(config / "pacenotes" / "Bench.ini", chosen);

    std::string ranges;
    for (int r = 1; r <= kRanges; ++r) {
        // Ranges go from 20 to 480 metres in steps of 20.
        int metres = r * 20;
        ranges += "[RANGE::" + std::to_string(metres) + "]\nSounds=1\nSnd0=NORMAL::d" + std::to_string(metres) +
                  ".wav\n\n";
    }
    // The ranges follow the same three levels as the notes: the top file, one package and one
    // category file.
    write(config / "ranges" / "Bench.ini", "[PACKAGE::D]\nfile=d\\package.ini\n");
    write(config / "ranges" / "d" / "package.ini", "[CATEGORY::M]\nfile=metres.ini\n");
    write(config / "ranges" / "d" / "metres.ini", ranges);
    return root;
}

// One full load as the pace-note manager does it, from the files.
size_t loadOnce(DefinitionStore& store) {
    // Both the file reader's state and the store are cleared, so each round reads every file
    // again.
    config::DefinitionFiles::instance().clear();
    store.clear();
    config::PaceNoteDefinitions defs;
    // Both reads append to the same list, which goes into the store in one add.
    config::DefinitionFiles::instance().read(ids::PacenotesFile, "Bench.ini", defs);
    config::DefinitionFiles::instance().read(ids::RangesFile, "Bench.ini", defs);
    store.add(defs);
    return store.definitions().size();
}

}  // namespace

int main(int argc, char** argv) {
    double compareMs = 0;
    int rounds = 30;
    // Options are taken in pairs. An option without a value at the end is ignored, and a bad
    // rounds value becomes 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--compare")) compareMs = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
    }

    const fs::path root = generate();
    // The reader looks for config under this folder, which is set back to empty before exit.
    rbr::setHostFolder(root.string());
    DefinitionStore store;

    const size_t expected = kPackages * kCategoriesPerPackage * kDefinitionsPerCategory + kRanges;
    // This untimed first load also checks that all 324 definitions were read.
    if (loadOnce(store) != expected) {  // also warms the file system
        std::fprintf(stderr, "read %zu definitions, expected %zu\n", store.definitions().size(), expected);
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        loadOnce(store);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper middle: for 30 rounds, index 15.
    const double median = times[times.size() / 2];

    std::printf("definition set: %zu definitions in %d category files + ranges file\n", expected,
                kPackages * kCategoriesPerPackage);
#ifdef _WIN32
    // The target is for the native build; under wine this time only feeds the ratio.
    std::printf("read time: median %.2f ms, best %.2f ms over %d rounds\n", median, times.front(), rounds);
#else
    std::printf("read time: median %.2f ms, best %.2f ms over %d rounds (target <= %.0f ms): %s\n", median,
                times.front(), rounds, kTargetMs, median <= kTargetMs ? "met" : "NOT met");
#endif
    // A ratio above 1 means the win32 backend under wine64 was slower.
    if (compareMs > 0)
        std::printf("win32 backend under wine64: %.2f ms; ratio wine/native %.2f\n", compareMs, compareMs / median);

    rbr::setHostFolder("");
    std::error_code ignored;
    // The error_code form keeps a failed cleanup from throwing, so the exit code stays 0.
    fs::remove_all(root, ignored);
    return 0;
}
