// A long session through the simulator: `korvane-sim soak` in a scratch copy of this build's game
// folder (the soak saves into the stages' track files), then the ratios of its per-cycle lines:
// resident memory after the last cycle against after cycle 10, the mean time per cycle of the last ten
// against the first ten (processor time, and the clock, which other programs on the machine move), and
// whether the host's blocks and listener nodes were the same after every cycle.
//   bench_soak [CYCLES (default 100, at least 20)] [METRES (default 1500)]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Cycle {
    double seconds = 0, processor = 0, rss = 0;
    std::string hostState;
};

// "soak cycle 7: 1.234 s, cpu 1.100 s, rss 38.77 MB, host blocks 1, listeners ..."
bool parseCycle(const std::string& line, Cycle& c) {
    int number = 0, used = 0;
    if (std::sscanf(line.c_str(), "soak cycle %d: %lf s, cpu %lf s, rss %lf MB, %n", &number, &c.seconds, &c.processor,
                    &c.rss, &used) != 4 || used == 0)
        return false;
    c.hostState = line.substr(used);
    return true;
}

double mean(const std::vector<Cycle>& cycles, size_t from, double Cycle::*field) {
    double sum = 0;
    for (size_t i = from; i < from + 10; ++i) sum += cycles[i].*field;
    return sum / 10;
}

fs::path copyGameFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvane-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path root = pattern;
    for (auto& entry : fs::directory_iterator(KORVANE_GAME_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("callouts", 0) == 0 || name.rfind("soak-notes", 0) == 0) continue;  // outputs of a run
        fs::copy(entry.path(), root / name, fs::copy_options::recursive);
    }
    return root;
}

void printRatio(const char* what, double ratio, double goal) {
    std::printf("%-58s %6.3f  (goal <= %.2f: %s)\n", what, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const long cycles = argc > 1 ? std::atol(argv[1]) : 100;
    const std::string metres = argc > 2 ? argv[2] : "1500";
    if (cycles < 20) {
        std::fprintf(stderr, "usage: bench_soak [CYCLES (at least 20)] [METRES]\n");
        return 2;
    }
    const fs::path game = copyGameFolder();
    if (game.empty()) {
        std::fprintf(stderr, "bench_soak: cannot copy the game folder\n");
        return 1;
    }
    const std::string command =
        "'" + (game / "korvane-sim").string() + "' soak " + std::to_string(cycles) + " " + metres + " 2>&1";
    std::vector<Cycle> runs;
    std::string failure;
    FILE* out = popen(command.c_str(), "r");
    char buffer[4096];
    while (out && std::fgets(buffer, sizeof buffer, out)) {
        std::string line = buffer;
        Cycle c;
        if (parseCycle(line, c)) {
            runs.push_back(c);
            std::fputs(line.c_str(), stdout);  // progress
            std::fflush(stdout);
        } else if (line.rfind("korvane-sim:", 0) == 0) {
            failure += line;
        }
    }
    const int status = out ? pclose(out) : -1;
    std::error_code ec;
    fs::remove_all(game, ec);
    if (status != 0 || static_cast<long>(runs.size()) != cycles) {
        std::fprintf(stderr, "bench_soak: the soak failed after %zu cycles (status %d)\n%s", runs.size(), status,
                     failure.c_str());
        return 1;
    }

    bool same = true;
    for (const Cycle& c : runs) same = same && c.hostState == runs.front().hostState;
    const size_t last = runs.size() - 10;
    std::printf("\nsoak of %ld cycles, %s m a drive\n", cycles, metres.c_str());
    std::printf("resident memory after cycle 10 %.2f MB, after cycle %ld %.2f MB\n", runs[9].rss, cycles,
                runs.back().rss);
    printRatio("resident memory, last cycle / cycle 10", runs.back().rss / runs[9].rss, 1.10);
    printRatio("processor time per cycle, mean of last ten / first ten",
               mean(runs, last, &Cycle::processor) / mean(runs, 0, &Cycle::processor), 1.20);
    printRatio("clock time per cycle, mean of last ten / first ten",
               mean(runs, last, &Cycle::seconds) / mean(runs, 0, &Cycle::seconds), 1.20);
    std::printf("host blocks and listener nodes the same after every cycle: %s (%s)\n", same ? "yes" : "NO",
                runs.front().hostState.substr(0, runs.front().hostState.find('\n')).c_str());
    return same ? 0 : 1;
}
