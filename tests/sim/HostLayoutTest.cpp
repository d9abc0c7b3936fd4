// The simulator as two builds of the game, each described by its own profile: the plug-in finds every
// value where the profile says, so the same runs give the same results on both; a build no profile
// knows gets nothing but the front-end page, with its host memory inaccessible throughout.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The demo's printout without the plug-in's measured times and without its game folder, which differ
// from run to run.
std::string withoutTimings(const std::string& out, const GameFolder& game) {
    std::string text =
        std::regex_replace(out, std::regex("the plug-in's mean [0-9.]+ ms, slowest [0-9.]+ ms|median: [0-9.]+ ns"), "(times)");
    const std::string folder = game.path().string();
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "GAME");
    return text;
}

TEST(HostLayout, TheSecondLayoutGivesTheSameDemo) {
    GameFolder standard, second;
    const SimResult a = standard.runProgram({"demo"});
    const SimResult b = second.runProgram({"--host-profile", "second", "demo"});
    ASSERT_EQ(a.exitCode, 0) << a.err << a.out;
    ASSERT_EQ(b.exitCode, 0) << b.err << b.out;
    ASSERT_NE(a.out.find("summary: calls 125"), std::string::npos) << a.out;
    EXPECT_EQ(withoutTimings(b.out, second), withoutTimings(a.out, standard));
    EXPECT_EQ(second.read("callouts-1.tsv"), standard.read("callouts-1.tsv"));
    EXPECT_FALSE(standard.read("callouts-1.tsv").empty());
}

TEST(HostLayout, TheSecondLayoutSavesTheSameTrackFile) {
    if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
    const std::string script = readFile(std::string(KORVANE_SIM_SCENARIOS) + "/edit-call-and-save.sim");
    ASSERT_FALSE(script.empty());
    GameFolder standard, second;
    const SimResult a = standard.run(script);
    const SimResult b = second.run(script, "second");
    ASSERT_EQ(a.exitCode, 0) << a.err << a.out;
    ASSERT_EQ(b.exitCode, 0) << b.err << b.out;
    const std::string saved = standard.read("Maps/stage01.dls");
    EXPECT_NE(saved, GameFolder().read("Maps/stage01.dls")) << "the scenario changes the track file";
    EXPECT_EQ(second.read("Maps/stage01.dls"), saved);
    EXPECT_EQ(second.read("Plugins/Korvane/backup/stage01.dls"), standard.read("Plugins/Korvane/backup/stage01.dls"));
}

// Every page of host memory is inaccessible while the plug-in runs: one read or write of it would
// end the run with a signal. The demo's whole session runs so: its stage, drive and replay.
TEST(HostLayout, AnUnknownBuildShowsTheNotSupportedPageAndTouchesNoHostMemory) {
    GameFolder game;
    const SimResult r = game.runProgram({"--host-profile", "unknown", "demo"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("== stage 1: drive, then the replay"), std::string::npos) << r.out;
    const auto items = parseDrawn(r.out);
    const Drawn* sentence = drawnAt(items, 20, 95);
    ASSERT_NE(sentence, nullptr) << r.out;
    EXPECT_EQ(sentence->text, "This game version is not supported by Korvane: it stays switched off.");
    EXPECT_EQ(sentence->color, "color 1,0,0,1");
    const Drawn* seen = drawnAt(items, 20, 125);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->text.rfind("Game seen: elf build id ", 0), 0u) << seen->text;
    EXPECT_EQ(r.out.find("Feature"), std::string::npos);
    EXPECT_NE(r.out.find("host memory untouched: no listener, no patch"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("enableGUI=1"), std::string::npos) << "settings defaults are still written";
}

// The host's own session goes on around the plug-in's calls: game-mode changes, a stage, a drive and a
// replay, then the window with its frames drawn and a double-click on the game (which a supported build's
// plug-in would take for its editor), the front-end page between them. (A drive with the window open
// would draw every frame of the stage.)
TEST(HostLayout, AnUnknownBuildPlaysAWholeSessionWithItsWindowWithoutTheHostMemory) {
    GameFolder game;
    const SimResult r = game.run("load\npage\nstage 1\ndrive\nreplay\nwindow\nframes 5\ndblclick 200 200\n"
                                 "frames 5\nmode 0\npage\nlisteners\n",
                                 "unknown");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("host memory untouched: no listener, no patch"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("not supported by Korvane"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("FAULT"), std::string::npos) << r.err;
}

// A profile with one bad line is refused whole: the known build is then unsupported, and the page says
// which file and line.
TEST(HostLayout, ADamagedProfileIsRefusedWithItsFileAndLine) {
    GameFolder game;
    std::string profile = game.read("Plugins/Korvane/hosts/standard.ini");
    int lines = 0;
    for (char c : profile) lines += c == '\n';
    game.write("Plugins/Korvane/hosts/standard.ini", profile + "[functions]\nalloc = exe+0x10\n");
    const SimResult r = game.run("load\npage\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto items = parseDrawn(r.out);
    const Drawn* sentence = drawnAt(items, 20, 95);
    ASSERT_NE(sentence, nullptr) << r.out;
    EXPECT_EQ(sentence->text, "This game version is not supported by Korvane: it stays switched off.");
    const Drawn* refused = drawnAt(items, 20, 140);
    ASSERT_NE(refused, nullptr) << r.out;
    EXPECT_EQ(refused->text.rfind("Profile refused: standard.ini: line " + std::to_string(lines + 2) +
                                      ": a function ends with its calling convention",
                                  0),
              0u)
        << refused->text;
}

}  // namespace
}  // namespace simtest
