// korvane-trackgen: writes demo track data files with realistic pace notes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/trackgen/StageGenerator.h"

namespace fs = std::filesystem;
using namespace korvane::tools;

namespace {

const char* const kUsage =
    "usage: korvane-trackgen [--seed N] [--length METRES] [--definitions NAME] [--no-registration-zone] FILE.dls\n"
    "       korvane-trackgen demo MAPS_FOLDER\n"
    "\n"
    "Writes a complete track data file: three animation sets (\"Track\", \"Driveline\", \"Cameras\"), every\n"
    "top-level segment, and the \"Driveline\" pace notes of a generated road: START, the PACENOTES_FILE and\n"
    "RANGES_FILE records naming the definition files, turns (legacy and extended calls), hazards, distance\n"
    "calls before long straights, two SPLITs, FINISH and END_OF_TRACK. The road under them is made of\n"
    "straights and corners, each within its call's range of angle and radius, and keeps 18 m between the\n"
    "centre lines of its parts; where it cannot, it passes over on a bridge with a crest call (the demo\n"
    "stages' notes are kept as they are). The same seed gives the same file.\n"
    "\n"
    "  --seed N               random seed (default 1)\n"
    "  --length METRES        distance from START to FINISH (default 5000, at least 200)\n"
    "  --definitions NAME     definition file named by the stage (default Rbr.ini)\n"
    "  --no-registration-zone leave the \"RegistrationZone\" segment out\n"
    "\n"
    "demo writes the demo stages into MAPS_FOLDER with the tracks.ini that names them.\n"
    "Exit codes: 0 written, 1 a file could not be written, 2 bad arguments.\n";

// Opening the file, writing and flushing all leave their failure in the stream state, so the
// single good() check after the flush covers each of them; the file is truncated first, so a
// failed write can leave a partial or empty file.
bool writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.flush();
    if (!out.good()) {
        std::fprintf(stderr, "korvane-trackgen: %s: cannot write the file\n", path.string().c_str());
        return false;
    }
    return true;
}

// In demo mode the generated notes are written unchanged; otherwise addBridgeCrests runs first,
// adding crest calls where the road has to pass over itself.
bool writeStage(const fs::path& path, const StageOptions& options, bool demo) {
    auto notes = generateNotes(options);
    if (!demo) addBridgeCrests(options, notes);
    return writeBytes(path, rbr::dls::buildDlsImage(generateTrack(options, notes)));
}

// Returns the exit code directly: 0 once every stage file and tracks.ini are written, 1 at the
// first file that fails, leaving later stages unwritten.
int demo(const fs::path& folder) {
    std::error_code error;
    // The error code is not checked; if the folder cannot be created, the first stage write fails
    // and demo returns 1.
    fs::create_directories(folder, error);
    for (const auto& stage : demoStages())
        if (!writeStage(folder / (std::string(stage.file) + ".dls"), stage.options, true)) return 1;
    const std::string ini = tracksIni(demoStages());
    return writeBytes(folder / "tracks.ini", std::vector<uint8_t>(ini.begin(), ini.end())) ? 0 : 1;
}

// Succeeds only if strtod consumed at least one character and stopped at the terminator, so "12x"
// and "" both fail while "1e3" gives 1000.
bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == 0;
}

}  // namespace

// --help, -h and demo are recognised only as the first argument; anywhere else they are treated as
// an output file name or an unknown option.
int main(int argc, char** argv) {
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc >= 2 && !std::strcmp(argv[1], "demo")) {
        if (argc != 3) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        return demo(argv[2]);
    }
    StageOptions options;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double number = 0;
        // Checked before the option reads argv[++i], so a value-taking option at the end gives
        // exit code 2 instead of reading past argv.
        if ((arg == "--seed" || arg == "--length" || arg == "--definitions") && i + 1 >= argc) {
            std::fprintf(stderr, "korvane-trackgen: %s needs a value\n", arg.c_str());
            return 2;
        }
        if (arg == "--seed") {
            if (!parseNumber(argv[++i], number) || number < 0 || number > 4294967295.0) {
                std::fprintf(stderr, "korvane-trackgen: --seed: not a number from 0 to 4294967295: %s\n", argv[i]);
                return 2;
            }
            // A fractional seed within range is truncated by the conversion, so 3.7 gives seed 3.
            options.seed = uint32_t(number);
        } else if (arg == "--length") {
            if (!parseNumber(argv[++i], number) || !(number >= 200 && number <= 100000)) {
                std::fprintf(stderr, "korvane-trackgen: --length: not a length from 200 to 100000 m: %s\n", argv[i]);
                return 2;
            }
            options.length = float(number);
        } else if (arg == "--definitions") {
            options.definitions = argv[++i];
        } else if (arg == "--no-registration-zone") {
            options.registrationZone = false;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "korvane-trackgen: unknown option %s\n", arg.c_str());
            return 2;
        } else if (out.empty()) {
            out = arg;
        } else {
            std::fprintf(stderr, "korvane-trackgen: more than one output file: %s\n", arg.c_str());
            return 2;
        }
    }
    // Options without a file name are a usage error, even if every option parsed.
    if (out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return writeStage(out, options, false) ? 0 : 1;
}
