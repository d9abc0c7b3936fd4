/*
 * Writes each run of a session as numbered callouts files, and keeps callouts.wav/.tsv as a copy
 * of the latest run that queued samples. finishRun is the one entry point. On the session's first
 * call it deletes numbered files left in the folder. It then has the sound player write run n and
 * copies that run's .wav and .tsv to the unnumbered names, recording the run in g_copied for
 * copiedRun. g_runs counts completed writes, so runFile(runsWritten(), ext) names the newest
 * numbered file.
 */
#include "reports/CalloutRuns.h"

#include <cctype>
#include <filesystem>

#include "audio/SoundPlayer.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// Advances only after writeCallouts succeeds, so a failed write leaves the next run with the same
// number.
size_t g_runs = 0;
CopiedRun g_copied;

// "callouts-<digits>.wav" or ".tsv".
bool isNumberedRun(const std::string& name) {
    const std::string prefix = "callouts-";
    const size_t dot = name.rfind('.');
    // dot == prefix.size() rejects "callouts-.wav", which has no digits. Because the dot is the
    // last one, "callouts-1.2.wav" fails the digit loop on its inner '.'.
    if (name.compare(0, prefix.size(), prefix) != 0 || dot == std::string::npos || dot == prefix.size()) return false;
    for (size_t i = prefix.size(); i < dot; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    const std::string extension = name.substr(dot);
    return extension == ".wav" || extension == ".tsv";
}

void removeEarlierSession() {
    std::error_code ec;
    for (auto it = fs::directory_iterator(".", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (isNumberedRun(it->path().filename().string())) fs::remove(it->path(), ec);
}

}  // namespace

std::string runFile(size_t n, const std::string& extension) { return "callouts-" + std::to_string(n) + extension; }

size_t runsWritten() { return g_runs; }

const CopiedRun& copiedRun() { return g_copied; }

bool finishRun(const std::string& what, const std::string& summary, std::string& error) {
    // The cleanup runs before this session's first file is written, so it cannot delete that file.
    if (g_runs == 0) removeEarlierSession();
    const size_t n = g_runs + 1;
    if (!writeCallouts(runFile(n, ""), error)) return false;
    g_runs = n;
    const SoundStats stats = soundStats();
    // A silent run (a muted replay) would leave the files a newcomer opens first with nothing to hear.
    if (stats.samples == 0 && g_copied.number != 0 && g_copied.samples != 0) return true;
    g_copied = {n, what, stats.samples, stats.seconds, summary};
    // For run 3 this copies callouts-3.wav to callouts.wav and callouts-3.tsv to callouts.tsv.
    for (const char* extension : {".wav", ".tsv"}) {
        std::error_code ec;
        const std::string latest = std::string("callouts") + extension;
        // Removed first: mingw's copy_file refuses to overwrite even when told to.
        fs::remove(latest, ec);
        fs::copy_file(runFile(n, extension), latest, ec);
        if (ec) {
            error = std::string("cannot write callouts") + extension + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace sim
