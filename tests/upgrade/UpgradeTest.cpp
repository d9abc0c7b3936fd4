// A player's upgrade, from the release archive: unpacked into a game folder, cameras and dashboard
// positions changed and saved through the camera editor (the simulator's mouse and keys), the same
// archive unpacked over it again, and the player's values are still there after a restart. The
// simulator loads the native build of the plug-in in place of the archive's Windows DLL; everything
// else under Plugins/Korvane comes from the archive. Run by `./dev test` after the package is built:
//   ctest --preset upgrade   (after ./dev package; or KORVANE_ARCHIVE=build/Korvane.zip build/asan/tests/upgrade_tests)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

namespace fs = std::filesystem;

const std::string kEditor = "paceNoteRoot/root/CameraEditor";
const std::string kPane = kEditor + "/tabs/__auto_TabPane__";
const std::string kCameraPage = kPane + "/pgCamera";
const std::string kDashPage = kPane + "/pgDash";
constexpr const char* kStart = "window\nload\nstage 41\ncar 1\ncamera 4\n";
constexpr const char* kOpen = "dblclick 900 600 right\nframes 1\n";

// Chooses the configuration shown as `text` in the camera list.
std::string choose(const GuiTree& closed, const GuiTree& open, const std::string& text) {
    const std::string box = kCameraPage + "/cmbCamera";
    const std::string list = box + "/__auto_droplist__";
    for (int i = 0; open.count(list + "#" + std::to_string(i)); ++i) {
        const GuiWindow& item = open.at(list + "#" + std::to_string(i));
        if (item.text == text && item.visible)
            return click(closed, box + "/__auto_button__") + "click " + std::to_string(item.x + 20) + " " +
                   std::to_string(item.y + item.h / 2) + "\nwait 400\nframes 1\n";
    }
    throw std::runtime_error("no camera " + text + " in sight in the list");
}

class Upgrade : public testing::Test {
protected:
    void SetUp() override {
        const char* archive = std::getenv("KORVANE_ARCHIVE");
        ASSERT_TRUE(archive && fs::exists(archive)) << "KORVANE_ARCHIVE names no archive";
        archive_ = fs::absolute(archive);
        ASSERT_TRUE(haveDisplay()) << "the camera editor needs a display (run under xvfb-run)";
        // The player's folder: the simulated game, and the plug-in's files as the archive has them.
        fs::remove_all(game.file("Plugins/Korvane"));
        unpack();
        ASSERT_FALSE(fs::exists(game.file("Plugins/Korvane/cameras.ini"))) << "the archive holds a player's file";
        // The simulated game's host profiles are the build's own, not the archive's: they stand in for the
        // profile of the player's game version.
        fs::copy(fs::path(KORVANE_GAME_DIR) / "Plugins/Korvane/hosts", game.file("Plugins/Korvane/hosts"),
                 fs::copy_options::recursive);
        game.addStage(41, {{"START", 0}, {"FASTLEFT", 150}, {"FINISH", 2000}});
    }
    void unpack() {
        const std::string command = "cd '" + game.path().string() + "' && cmake -E tar xf '" + archive_.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        fs::remove(game.file("Plugins/Korvane.dll"));  // the simulator loads Plugins/Korvane.so
    }
    GuiTree tree(const std::string& script, const std::string& name) {
        auto r = game.run(script + "echo == " + name + "\ngui\n");
        EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
        auto trees = guiTrees(r.out);
        return trees.count(name) ? trees.at(name) : GuiTree{};
    }
    GameFolder game;
    fs::path archive_;
};

TEST_F(Upgrade, CamerasAndDashPositionsSavedInTheEditorSurviveUnpackingTheArchiveAgain) {
    // Near of the shipped view "CamRoof" (listed as "Roof") and the small dashboard's position, edited and saved.
    const GuiTree closed = tree(std::string(kStart) + kOpen, "closed");
    ASSERT_FALSE(closed.empty());
    const GuiTree open = tree(std::string(kStart) + kOpen + click(closed, kCameraPage + "/cmbCamera/__auto_button__"),
                              "open");
    const std::string pickRoof = choose(closed, open, "Roof");
    const std::string toDash = click(closed, kPane + "Buttons/__auto_btnpgDash");
    const GuiTree dash = tree(std::string(kStart) + kOpen + toDash, "dash");
    ASSERT_FALSE(dash.empty());
    // Two runs: each Save leaves its message box in front of the window.
    auto r = game.run(std::string(kStart) + kOpen + pickRoof + typeInto(closed, kCameraPage + "/spnNear", "0.42") +
                      click(closed, kCameraPage + "/btnSave"));
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    ASSERT_NE(r.out.find("Camera saved"), std::string::npos) << r.out;
    r = game.run(std::string(kStart) + kOpen + toDash + typeInto(dash, kDashPage + "/spnMinix", "33") +
                 typeInto(dash, kDashPage + "/spnMiniy", "44") + click(dash, kDashPage + "/btnSave") +
                 "echo == saved\ncameras\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    ASSERT_NE(r.out.find("Dash positions saved"), std::string::npos) << r.out;
    const std::string savedDash = lineAfter(r.out, "saved", "dash ");
    ASSERT_NE(savedDash.find("mini 33 44"), std::string::npos) << r.out;
    const std::string cameras = game.read("Plugins/Korvane/cameras.ini");
    ASSERT_NE(cameras.find("Near=0.42"), std::string::npos) << cameras;

    // The update: the same archive unpacked over the installation.
    unpack();
    EXPECT_EQ(game.read("Plugins/Korvane/cameras.ini"), cameras) << "the player's cameras were overwritten";
    EXPECT_NE(game.read("Plugins/Korvane/DashPositions.ini").find("33 44"), std::string::npos);

    // Restarted, the editor shows the player's values.
    const GuiTree back = tree(std::string(kStart) + kOpen + pickRoof, "restarted");
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(windowAt(back, kCameraPage + "/spnNear").text, "0.4200");
    r = game.run(std::string(kStart) + kOpen + "echo == restarted\ncameras\n");
    EXPECT_EQ(lineAfter(r.out, "restarted", "dash "), savedDash) << r.out;
}

TEST_F(Upgrade, AnInstallationWithoutPlayerFilesGetsThemFromTheDefaultsOnce) {
    auto r = game.run(std::string(kStart) + kOpen);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(game.read("Plugins/Korvane/cameras.ini"), game.read("Plugins/Korvane/defaults/cameras.ini"));
    // A player's own file is never replaced by the defaults.
    game.write("Plugins/Korvane/cameras.ini", "[Mine]\nNear=0.5\n");
    r = game.run(std::string(kStart) + kOpen);
    EXPECT_EQ(game.read("Plugins/Korvane/cameras.ini"), "[Mine]\nNear=0.5\n");
}

}  // namespace
}  // namespace simtest
