// The demo as a newcomer runs it: its last line names the files to open, and they hold the drive the
// co-driver called, not the replay, which is muted by default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "SimRun.h"

namespace simtest {
namespace {

std::string lastLine(const std::string& out) {
    const size_t end = out.size() && out.back() == '\n' ? out.size() - 1 : out.size();
    const size_t start = out.rfind('\n', end ? end - 1 : 0);
    return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// Seconds of a 16-bit mono mix whose samples are louder than `level`.
double loudSeconds(const std::string& wav, int level) {
    size_t loud = 0;
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8);
        loud += std::abs(sample) > level;
    }
    return loud / 22050.0;
}

size_t lineCount(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(Demo, EndsNamingTheDrivesCalloutsWhichHoldTheCalls) {
    GameFolder game;
    ASSERT_TRUE(std::filesystem::exists(game.file("Maps/stage01.dls"))) << "the demo stages are not built";
    auto r = game.runProgram({"demo"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The drive: its sample count and summary as printed when it ended.
    std::smatch drive;
    const std::regex driveOutput("callouts ([0-9]+) samples [^\n]*-> callouts-1\\.wav, callouts-1\\.tsv "
                                 "\\(callouts\\.wav, callouts\\.tsv\\)\n(summary: [^\n]*)\n");
    ASSERT_TRUE(std::regex_search(r.out, drive, driveOutput)) << r.out;
    const size_t samples = std::stoul(drive[1]);
    EXPECT_GT(samples, 50u);
    EXPECT_NE(r.out.find("-> callouts-2.wav, callouts-2.tsv (callouts.wav, callouts.tsv still hold callouts-1: this "
                         "run called nothing)"),
              std::string::npos)
        << r.out;

    const std::string folder = std::filesystem::canonical(game.path()).string();
    const std::string expected = "== listen to " + folder + "/callouts.wav and read its timeline " + folder +
                                 "/callouts.tsv: callouts-1, the drive of stage 1 (" + std::to_string(samples) +
                                 " samples, ";
    const std::string last = lastLine(r.out);
    EXPECT_EQ(last.substr(0, expected.size()), expected) << r.out;
    const std::string summary = drive[2];
    EXPECT_EQ(last.substr(last.size() - std::min(last.size(), summary.size())), summary);
    EXPECT_NE(summary.find("; margins of "), std::string::npos) << summary;

    const std::string wav = game.read("callouts.wav"), tsv = game.read("callouts.tsv");
    EXPECT_GT(loudSeconds(wav, 1000), 5.0) << "the drive's calls are heard";
    EXPECT_EQ(wav, game.read("callouts-1.wav"));
    EXPECT_EQ(tsv, game.read("callouts-1.tsv"));
    EXPECT_EQ(lineCount(tsv), samples + 1) << "the header and a row per sample";
    EXPECT_EQ(lineCount(game.read("callouts-2.tsv")), 1u) << "the replay is muted";
}

}  // namespace
}  // namespace simtest
