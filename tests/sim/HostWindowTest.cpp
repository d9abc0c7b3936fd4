// The simulated host's window, seen through the stand-in plug-in: input arrives as Win32 messages
// through whatever procedure is installed, the window system behind the platform's window backend,
// the per-frame drawing call with the host's object, and the HUD in the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

class HostWindow : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
        game.usePlugin(KORVANE_SIM_PROBE);
    }
    GameFolder game;
};

// Lines starting with `prefix`, the rest of each line, grouped under the last "== NAME" line before them.
std::map<std::string, std::vector<std::string>> linesByCase(const std::string& out, const std::string& prefix) {
    std::map<std::string, std::vector<std::string>> cases;
    std::istringstream lines(out);
    std::string line, current;
    while (std::getline(lines, line)) {
        if (line.rfind("== ", 0) == 0) current = line.substr(3);
        else if (line.rfind(prefix, 0) == 0) cases[current].push_back(line.substr(prefix.size()));
    }
    return cases;
}

TEST_F(HostWindow, InputArrivesAsWin32MessagesThroughTheInstalledProcedure) {
    // message, wParam, lParam; "*" leaves lParam open (WM_MOUSEWHEEL carries screen coordinates).
    struct Case {
        const char* name;
        const char* commands;
        std::vector<std::string> messages;
    } cases[] = {
        {"move", "move 100 200", {"0x0200 0x00000000 0x00c80064"}},
        {"right click", "click 300 40 right",
         {"0x0200 0x00000000 0x0028012c", "0x0204 0x00000002 0x0028012c", "0x0205 0x00000000 0x0028012c"}},
        // No CS_DBLCLKS: two plain down/up pairs, never WM_LBUTTONDBLCLK.
        {"double-click", "dblclick 10 20",
         {"0x0200 0x00000000 0x0014000a", "0x0201 0x00000001 0x0014000a", "0x0202 0x00000000 0x0014000a",
          "0x0201 0x00000001 0x0014000a", "0x0202 0x00000000 0x0014000a"}},
        {"middle double-click", "dblclick 10 20 middle",
         {"0x0200 0x00000000 0x0014000a", "0x0207 0x00000010 0x0014000a", "0x0208 0x00000000 0x0014000a",
          "0x0207 0x00000010 0x0014000a", "0x0208 0x00000000 0x0014000a"}},
        {"two notches towards the player", "wheel -2", {"0x020a 0xff100000 *"}},
        {"leaving the window", "leave", {"0x02a3 0x00000000 0x00000000"}},
        {"one notch away", "wheel 1", {"0x020a 0x00780000 *"}},
        // Extended key: bit 24 of lParam; key up sets bits 30 and 31.
        {"right arrow", "key Right", {"0x0100 0x00000027 0x014d0001", "0x0101 0x00000027 0xc14d0001"}},
        {"keypad enter", "key KeypadEnter",
         {"0x0100 0x0000000d 0x011c0001", "0x0102 0x0000000d 0x011c0001", "0x0101 0x0000000d 0xc11c0001"}},
        // A key held down repeats with the previous-state bit.
        {"held key", "key A down\nkey A down\nkey A up",
         {"0x0100 0x00000041 0x001e0001", "0x0100 0x00000041 0x401e0001", "0x0101 0x00000041 0xc01e0001"}},
        {"typed text", "type aB",
         {"0x0100 0x00000041 0x001e0001", "0x0102 0x00000061 0x001e0001", "0x0101 0x00000041 0xc01e0001",
          "0x0100 0x00000010 0x002a0001", "0x0100 0x00000042 0x00300001", "0x0102 0x00000042 0x00300001",
          "0x0101 0x00000042 0xc0300001", "0x0101 0x00000010 0xc02a0001"}},
        // WM_CHAR repeats the lParam of the key that typed it; text without a key has none.
        {"text without a key", "type \xc3\xa9\xe2\x82\xac", {"0x0102 0x000000e9 0x00000001", "0x0102 0x000020ac 0x00000001"}},
        {"control character", "key Control down\nkey C\nkey Control up",
         {"0x0100 0x00000011 0x001d0001", "0x0100 0x00000043 0x002e0001", "0x0102 0x00000003 0x002e0001",
          "0x0101 0x00000043 0xc02e0001", "0x0101 0x00000011 0xc01d0001"}},
        // Mouse messages carry the held keys and buttons in wParam.
        {"shift click", "key Shift down\nclick 5 6\nkey Shift up",
         {"0x0100 0x00000010 0x002a0001", "0x0200 0x00000004 0x00060005", "0x0201 0x00000005 0x00060005",
          "0x0202 0x00000004 0x00060005", "0x0101 0x00000010 0xc02a0001"}},
    };
    std::string script = "window\nload\nslot 5 16\n";
    for (const Case& c : cases) script += std::string("echo \"== ") + c.name + "\"\n" + c.commands + "\n";
    script += "echo \"== host\"\nmessages\n";
    auto r = game.run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(r.out.find("probe subclassed yes\n"), std::string::npos) << r.out;

    auto seen = linesByCase(r.out, "probe message ");
    std::vector<std::string> all;
    for (const Case& c : cases) {
        const auto& got = seen[c.name];
        all.insert(all.end(), got.begin(), got.end());
        ASSERT_EQ(got.size(), c.messages.size()) << c.name << "\n" << r.out;
        for (size_t i = 0; i < got.size(); ++i) {
            std::string expected = c.messages[i];
            if (expected.back() == '*') expected.pop_back();
            std::istringstream words(expected);
            std::string message, wParam, lParam;
            words >> message >> wParam >> lParam;
            std::string want = message + " wParam " + wParam + " lParam " + lParam;
            EXPECT_EQ(got[i].substr(0, want.size()), want) << c.name << " message " << i;
        }
    }
    // Every message went on to the host's own procedure, unchanged and in order.
    EXPECT_EQ(linesByCase(r.out, "message ")["host"], all);
}

TEST_F(HostWindow, WindowSystemCursorAndDeviceFollowTheHostSettings) {
    game.write("RichardBurnsRally.ini", "[Settings]\nXRes=640\nYRes=480\n");
    auto r = game.run(
        "load\nslot 5 16\nslot 5 19\nwindow\nslot 5 19\n"
        "slot 5 17\ncursor\nslot 5 17\nslot 5 18\ncursor\nslot 5 18\ncursor\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "loaded Probe\n"
              // No window yet: nothing to subclass, no device or cursor; the keyboard is there.
              "probe subclassed no\n"
              "probe device none\n"
              "probe window none cursor none scan Right 0x4d A 0x1e Home 0x47 unknown 0x00\n"
              "window 640x480\n"
              "probe device kind OPGL 640x480 context set\n"
              "probe window set cursor set scan Right 0x4d A 0x1e Home 0x47 unknown 0x00\n"
              // ShowCursor's display counter: hidden below 0, shown again once the calls pair up.
              "probe ShowCursor(FALSE) -1\n"
              "cursor hidden counter -1 shows 0 hides 1\n"
              "probe ShowCursor(FALSE) -2\n"
              "probe ShowCursor(TRUE) -1\n"
              "cursor hidden counter -1 shows 1 hides 2\n"
              "probe ShowCursor(TRUE) 0\n"
              "cursor shown counter 0 shows 2 hides 2\n");
}

TEST_F(HostWindow, TheHostDrawsItsHudWhileDrivingAndAReplayShowsItOnlyThroughDrawHud) {
    game.addStage(61, {{"START", 0}, {"FASTLEFT", 120}, {"FINISH", 900}});
    auto r = game.run(
        "window\nload\nstage 61\nframes 3\nscreenshot drive.png\n"
        "mode 8\nframes 3\nscreenshot replay.png\n"
        "slot 5 22\nframes 3\nscreenshot replay-hud.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("frames 3: "), std::string::npos);
    const auto frameLines = linesByCase("== all\n" + r.out, "frames 3: ")["all"];
    ASSERT_EQ(frameLines.size(), 3u) << r.out;
    EXPECT_NE(frameLines[0].find("hud by the host 3, hud by drawHud 0"), std::string::npos) << frameLines[0];
    EXPECT_NE(frameLines[1].find("hud by the host 0, hud by drawHud 0"), std::string::npos) << frameLines[1];
    EXPECT_NE(frameLines[2].find("hud by the host 0, hud by drawHud 3"), std::string::npos) << frameLines[2];

    Picture drive, replay, replayHud;
    ASSERT_TRUE(readPicture(game.file("drive.png").string(), drive));
    ASSERT_TRUE(readPicture(game.file("replay.png").string(), replay));
    ASSERT_TRUE(readPicture(game.file("replay-hud.png").string(), replayHud));
    ASSERT_EQ(drive.width, 1024);
    ASSERT_EQ(drive.height, 768);
    // A corner of the HUD panel (bottom right, no text there): the panel darkens the scene under it.
    const int x = drive.width - 20, y = drive.height - 16;
    const auto scene = replay.at(x, y), withHud = drive.at(x, y), drawnHud = replayHud.at(x, y);
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(scene[c], withHud[c] + 10) << "channel " << c;
        EXPECT_EQ(withHud[c], drawnHud[c]) << "channel " << c;
    }
}

TEST_F(HostWindow, TheViewDrawsTheDashboardsWhereTheHostKeepsThemInEitherForm) {
    game.addStage(62, {{"START", 0}, {"FINISH", 900}});
    auto r = game.run(
        "window\nload\nstage 62\ndashboard full 600 650\nframes 2\nscreenshot int.png\n"
        "dashboard on\ndashboard full 100 300\nframes 2\nscreenshot float.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture integer, floating;
    ASSERT_TRUE(readPicture(game.file("int.png").string(), integer));
    ASSERT_TRUE(readPicture(game.file("float.png").string(), floating));
    // The outline is light yellow on the dark scene; a line may land on the pixel row beside its coordinate.
    auto outlined = [](const Picture& p, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            if (p.at(x, y + dy)[0] > 150 && p.at(x, y + dy)[2] < p.at(x, y + dy)[0]) return true;
        return false;
    };
    EXPECT_TRUE(outlined(integer, 700, 650));
    EXPECT_FALSE(outlined(integer, 200, 300));
    EXPECT_TRUE(outlined(floating, 200, 300));
    EXPECT_FALSE(outlined(floating, 700, 650));
}

TEST(Play, TheBuiltInDriverDrivesTheStageInTheWindowWithThePlugInCallingOut) {
    if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
    GameFolder game;  // the plug-in itself and the demo stage with its default voice
    auto r = game.runProgram({"play", "1", "--frames", "240"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("loaded Korvane\n"), std::string::npos) << r.out;
    float seconds = 0, metres = 0;
    int mode = 0;
    size_t samples = 0;
    const auto at = r.out.find("played ");
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "played %f s: game mode %d, car at %f m, %zu co-driver samples", &seconds,
                          &mode, &metres, &samples),
              4)
        << r.out;
    EXPECT_NEAR(seconds, 4.f, 0.05f);  // 240 frames of the host's 60 a second
    EXPECT_EQ(mode, 1);
    EXPECT_GT(metres, 5.f);
    EXPECT_GT(samples, 0u) << "the first turn is called out within the first seconds";
}

TEST(HostFrameCall, TheRedirectedCallMustHandOnTheHostsObject) {
    GameFolder game;
    game.usePlugin(KORVANE_SIM_PROBE);
    game.addStage(62, {{"START", 0}, {"FINISH", 500}});
    // Without a window the host still makes the call every frame of a stage.
    auto good = game.run("load\nstage 62\nslot 5 20\nreport 10\nreport 20\npatches\n");
    ASSERT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.out.find("probe frame call redirected\n"), std::string::npos) << good.out;
    EXPECT_NE(good.out.find("patch frameDraw redirected\n"), std::string::npos) << good.out;

    auto bad = game.run("load\nstage 62\nslot 5 21\nreport 10\n");
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_NE(bad.err.find("FAULT: the per-frame drawing call arrived with another object than the host's"),
              std::string::npos)
        << bad.err;
}

}  // namespace
}  // namespace simtest
