// The camera editor window through the simulator's input only: a right double-click opens it, its
// spinners and camera list edit the interior camera in the host at once, Save writes the camera file
// that a restarted simulator reads back, the Camera page is disabled on exterior cameras, the Dash page
// moves and saves the dashboards in both of the host's forms, the Replay page's speed drives the replay
// clock and its step label changes at most every 200 ms, and bad camera files are shown as far as they
// go and said in the message box.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "GuiDump.h"
#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

const std::string kEditor = "paceNoteRoot/root/CameraEditor";
const std::string kPane = kEditor + "/tabs/__auto_TabPane__";
const std::string kCameraPage = kPane + "/pgCamera";
const std::string kDashPage = kPane + "/pgDash";
const std::string kReplayPage = kPane + "/pgReplay";
const std::string kMessageBox = "paceNoteRoot/root/MessageBox";

// Opens the editor away from its frame; the frame after it lets the GUI lay the window out.
constexpr const char* kOpen = "dblclick 900 600 right\nframes 1\n";
constexpr const char* kBonnet = "window\nload\nstage 41\ncar 1\ncamera 3\n";

// The message box's text (its text window has no name of its own).
std::string messageText(const GuiTree& tree) {
    for (const auto& [path, w] : tree)
        if (path.rfind(kMessageBox + "/", 0) == 0 && path.find('/', kMessageBox.size() + 1) == std::string::npos &&
            w.type == "TaharezLook/StaticText")
            return w.text;
    return "(no message text)";
}

// The values of "camera record N" after "== NAME".
std::vector<float> record(const std::string& out, const std::string& name, int camera) {
    std::istringstream lines(out);
    std::string line;
    bool inside = false;
    const std::string prefix = "camera record " + std::to_string(camera) + " ";
    while (std::getline(lines, line)) {
        if (line.rfind("== ", 0) == 0) inside = line == "== " + name;
        else if (inside && line.rfind(prefix, 0) == 0) {
            std::istringstream in(line.substr(prefix.size()));
            std::vector<float> values;
            float v;
            while (in >> v) values.push_back(v);
            return values;
        }
    }
    return {};
}

class CameraEditor : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
        game.addStage(41, {{"START", 0}, {"FASTLEFT", 150}, {"EASYRIGHT", 300}, {"FINISH", 2000}});
    }
    // The window tree after opening the editor on `start`.
    GuiTree layout(const std::string& start, const std::string& more = "") {
        auto r = game.run(start + kOpen + more + "echo == layout\ngui\n");
        EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
        auto trees = guiTrees(r.out);
        return trees.count("layout") ? trees.at("layout") : GuiTree{};
    }
    GameFolder game;
};

TEST_F(CameraEditor, NearAndTargetReachTheHostAtOnceAndSaveSurvivesARestart) {
    const GuiTree tree = layout(kBonnet);
    ASSERT_FALSE(tree.empty());
    EXPECT_TRUE(windowAt(tree, kEditor).visible);
    EXPECT_EQ(windowAt(tree, kEditor).text, "Bonnet");
    EXPECT_TRUE(windowAt(tree, kCameraPage).enabled);
    EXPECT_EQ(windowAt(tree, kCameraPage + "/cmbCamera").text, "Car's bonnet camera");
    EXPECT_EQ(windowAt(tree, kCameraPage + "/spnNear").text, "0.1000");

    auto r = game.run(std::string(kBonnet) + kOpen + "echo == before\ncameras\n" +
                      typeInto(tree, kCameraPage + "/spnNear", "0.33") + "echo == near\ncameras\n" +
                      typeInto(tree, kCameraPage + "/spnTargetz", "-9") + "echo == target\ncameras\n" +
                      click(tree, kCameraPage + "/btnSave") + "echo == saved\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto before = record(r.out, "before", 3), near = record(r.out, "near", 3),
               target = record(r.out, "target", 3);
    ASSERT_EQ(before.size(), 14u) << r.out;
    ASSERT_EQ(near.size(), 14u);
    ASSERT_EQ(target.size(), 14u);
    EXPECT_FLOAT_EQ(before[13], 0.1f);
    EXPECT_FLOAT_EQ(near[13], 0.33f) << "Near reached the host's record at once";
    EXPECT_EQ(std::vector<float>(before.begin(), before.begin() + 12),
              std::vector<float>(near.begin(), near.begin() + 12));
    EXPECT_NE(std::vector<float>(near.begin(), near.begin() + 12),
              std::vector<float>(target.begin(), target.begin() + 12))
        << "the new target turned the camera";
    EXPECT_FLOAT_EQ(target[13], 0.33f);

    EXPECT_NE(r.out.find("[Korvane] Save camera: Camera saved"), std::string::npos) << r.out;
    const GuiTree saved = guiTrees(r.out).at("saved");
    EXPECT_TRUE(windowAt(saved, kMessageBox).visible);
    EXPECT_EQ(windowAt(saved, kMessageBox).text, "Save camera");
    const std::string file = game.read("Cars/Marten/Marten.ini");
    EXPECT_NE(file.find("Near=0.33\n"), std::string::npos) << file;
    EXPECT_TRUE(std::regex_search(file, std::regex("\nTarget=[-0-9.]+ [-0-9.]+ -9\n"))) << file;

    r = game.run(std::string(kBonnet) + kOpen + "echo == restarted\ngui\ncameras\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_FLOAT_EQ(record(r.out, "restarted", 3).at(13), 0.33f) << "the saved value is back";
    EXPECT_EQ(record(r.out, "restarted", 3), target);
    EXPECT_EQ(windowAt(guiTrees(r.out).at("restarted"), kCameraPage + "/spnNear").text, "0.3300");
}

// The drop-down list's item showing `text`, or none.
const GuiWindow* itemNamed(const GuiTree& tree, const std::string& list, const std::string& text) {
    for (int i = 0; tree.count(list + "#" + std::to_string(i)); ++i)
        if (tree.at(list + "#" + std::to_string(i)).text == text) return &tree.at(list + "#" + std::to_string(i));
    return nullptr;
}

TEST_F(CameraEditor, AConfigurationChosenInTheListAndTheExteriorBoxApplyAtOnceAndCloseClearsTheMode) {
    const std::string start = "window\nload\nstage 41\ncar 1\ncamera 4\n";
    const std::string box = kCameraPage + "/cmbCamera";
    const GuiTree tree = layout(start, "click 1 1\n");
    ASSERT_FALSE(tree.empty());
    const std::string dropDown = click(tree, box + "/__auto_button__");
    const GuiTree open = layout(start, dropDown);
    // The list opens scrolled to the configuration in use; CamHeliLeft is in view below it.
    const GuiWindow* heli = itemNamed(open, box + "/__auto_droplist__", "Helicopter, left");
    ASSERT_NE(heli, nullptr);
    ASSERT_TRUE(heli->visible);
    const std::string chooseHeliLeft = "click " + std::to_string(heli->x + 20) + " " +
                                       std::to_string(heli->y + heli->h / 2) + "\nwait 400\nframes 1\n";

    auto r = game.run(start + kOpen + "echo == bonnet2\ncameras\n" + dropDown + chooseHeliLeft +
                      "echo == heli\ngui\ncameras\n" + click(tree, kCameraPage + "/chkShowExterior") +
                      "echo == interior\ngui\ncameras\n" + click(tree, kEditor + "/__auto_closebutton__") +
                      "echo == closed\ngui\ncamera 4\nmenu cameras\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    EXPECT_EQ(windowAt(trees.at("heli"), box).text, "Helicopter, left") << "the list marks the applied configuration";
    EXPECT_EQ(windowAt(trees.at("heli"), kCameraPage + "/spnPosx").text, "38.0000");
    EXPECT_NE(record(r.out, "heli", 4), record(r.out, "bonnet2", 4)) << "camera 4 took the helicopter view";
    EXPECT_FLOAT_EQ(record(r.out, "heli", 4).at(13), 0.15f);
    EXPECT_EQ(lineAfter(r.out, "heli", "camera current"), "camera current 4 car 1 hideExterior 0 carViewMode 4");
    EXPECT_EQ(lineAfter(r.out, "interior", "camera current"), "camera current 4 car 1 hideExterior 1 carViewMode 1");
    EXPECT_FALSE(windowAt(trees.at("closed"), kEditor).visible);
    EXPECT_FALSE(windowAt(trees.at("closed"), "paceNoteRoot/root").visible) << "no other window was open";
    EXPECT_NE(game.read("Plugins/Korvane/WindowPositions.ini").find("CameraEditor="), std::string::npos);
    // The choice stays with camera 4.
    EXPECT_NE(r.out.find("camera-current CamHeliLeft selected 4"), std::string::npos) << r.out;
}

TEST_F(CameraEditor, TheCameraPageIsEnabledOnlyOnInteriorCameras) {
    struct Step {
        const char* camera;
        bool enabled;
        const char* title;
    } steps[] = {{"1", false, "Chase"}, {"4", true, "Bonnet 2"}, {"8", false, "Helicopter"}, {"5", true, "Cockpit"}};
    std::string script = std::string(kBonnet) + kOpen;
    for (const Step& s : steps)
        script += std::string("camera ") + s.camera + "\nframes 1\necho == " + s.camera + "\ngui\n";
    auto r = game.run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    for (const Step& s : steps) {
        const GuiTree& tree = trees.at(s.camera);
        EXPECT_EQ(windowAt(tree, kCameraPage).enabled, s.enabled) << "camera " << s.camera;
        EXPECT_EQ(windowAt(tree, kCameraPage + "/spnNear").enabled, s.enabled) << "camera " << s.camera;
        EXPECT_EQ(windowAt(tree, kEditor).text, s.title) << "camera " << s.camera;
        EXPECT_TRUE(windowAt(tree, kDashPage).enabled) << "the other pages stay usable";
    }
}

TEST_F(CameraEditor, DashPositionsAreEditedLiveSavedAndRestoredInBothForms) {
    struct Form {
        const char* name;
        const char* start;   // the dashboard object exists when the window is built, or not
        const char* opened;  // after the window was built
        const char* dump;    // the host's dashboards after the edit
    } forms[] = {
        {"integers", "window\nload\nstage 41\n", "", "dash int mini 33 44 full 20 600"},
        {"floats", "window\nload\ndashboard on\nstage 41\n", "", "dash float mini 33 44 full 20 600"},
        // The spinners follow the form the host uses now, not the one it used when the window was built.
        {"floats made later", "window\nload\nstage 41\n", "dashboard on\n", "dash float mini 33 44 full 20 600"},
    };
    // The window is laid out alike in every form.
    const GuiTree tree = layout(forms[0].start, "click 1 1\n");
    ASSERT_FALSE(tree.empty());
    const std::string tab = kPane + "Buttons/__auto_btnpgDash";
    const GuiTree dash = layout(forms[0].start, click(tree, tab));
    for (const Form& f : forms) {
        game.write("Plugins/Korvane/DashPositions.ini", "");
        auto r =
            game.run(std::string(f.start) + kOpen + f.opened + click(tree, tab) +
                     typeInto(dash, kDashPage + "/spnMinix", "33") + typeInto(dash, kDashPage + "/spnMiniy", "44") +
                     "echo == edited\ncameras\n" + click(dash, kDashPage + "/btnSave"));
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        EXPECT_EQ(lineAfter(r.out, "edited", "dash "), f.dump) << f.name << "\n" << r.out;
        EXPECT_NE(r.out.find("[Korvane] Save dash: Dash positions saved"), std::string::npos) << f.name;
        EXPECT_EQ(game.read("Plugins/Korvane/DashPositions.ini"), "[POSITIONS]\nminiDash=33 44\nfullDash=20 600\n")
            << f.name;

        // Restored at the next start; a key the file lacks leaves that dashboard where the host put it.
        game.write("Plugins/Korvane/DashPositions.ini", "[POSITIONS]\nminiDash=33 44\n");
        r = game.run(std::string(f.start) + kOpen + f.opened + click(tree, tab) + "echo == restarted\ngui\ncameras\n");
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        const GuiTree restarted = guiTrees(r.out).at("restarted");
        EXPECT_EQ(windowAt(restarted, kDashPage + "/spnMinix").text, "33") << f.name;
        EXPECT_EQ(windowAt(restarted, kDashPage + "/spnMiniy").text, "44") << f.name;
        EXPECT_EQ(windowAt(restarted, kDashPage + "/spnFully").text, "600") << f.name;
        EXPECT_EQ(lineAfter(r.out, "restarted", "dash "), f.dump) << f.name;
    }
}

TEST_F(CameraEditor, TheReplaySpeedChosenInTheWindowSetsTheReplayClockAndTheStepLabelFollows) {
    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nreplaySpeeds=0.5 1 2\n");
    const std::string start = "window\nload\nstage 41\ndrive 300\nclock manual\nreplay-start\n";
    const GuiTree tree = layout(start, "click 1 1\n");
    ASSERT_FALSE(tree.empty());
    const std::string toReplayTab = click(tree, kPane + "Buttons/__auto_btnpgReplay");
    const std::string box = kReplayPage + "/cmbReplaySpeed";
    const GuiTree open = layout(start, toReplayTab + click(tree, box + "/__auto_button__"));
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(windowAt(open, box).text, "1");
    const GuiWindow& half = windowAt(open, box + "/__auto_droplist__#0");
    ASSERT_EQ(half.text, "0.5");
    ASSERT_TRUE(half.visible);
    EXPECT_EQ(windowAt(open, box + "/__auto_droplist__#2").text, "2");

    // The host time the script clicked and waited in reaches the replay with its next frame: a first
    // short stretch takes it, then the clock is read before and after the two seconds at half speed.
    auto r = game.run(start + kOpen + toReplayTab + click(tree, box + "/__auto_button__") +
                      click(open, box + "/__auto_droplist__#0") + "echo == chosen\ngui\nreplay-for 0.1\n" +
                      "replay-for 2\necho == replayed\ngui\n" +
                      "wait 250\nreplay-for 0.1\nframes 1\necho == stepped\ngui\n" +
                      "frames 60\nreplay-for 0.05\necho == later\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(windowAt(guiTrees(r.out).at("chosen"), box).text, "0.5");
    const std::regex line(R"(replay clock ([0-9.]+) s, stage clock [^\n]*, step (\d+))");
    std::vector<std::pair<float, int>> clocks;
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it)
        clocks.push_back({std::stof((*it)[1]), std::stoi((*it)[2])});
    ASSERT_EQ(clocks.size(), 4u) << r.out;
    EXPECT_NEAR(clocks[1].first - clocks[0].first, 1.0, 0.02) << "2 s of host time at half speed";
    // Two seconds of script time pass in a moment of real time: the label moved along with them, its
    // last update at most 200 ms (13 frames) before their end.
    const std::string replayed = windowAt(guiTrees(r.out).at("replayed"), kReplayPage + "/lblStepValue").text;
    ASSERT_FALSE(replayed.empty());
    EXPECT_GE(std::stoi(replayed), clocks[1].second - 13) << "updated on the script's clock";
    // On the script's clock, which the plug-in reads too: the first of the six reports, 250 ms after the
    // last update, shows the counter; the five that follow within 100 ms leave the label alone.
    const std::string label = windowAt(guiTrees(r.out).at("stepped"), kReplayPage + "/lblStepValue").text;
    ASSERT_FALSE(label.empty());
    EXPECT_GT(std::stoi(label), clocks[1].second);
    EXPECT_LT(std::stoi(label), clocks[2].second) << "the label is updated at most every 200 ms";
    // Drawing frames takes real time but no script time: 133 ms of it later the label is still the same.
    EXPECT_EQ(windowAt(guiTrees(r.out).at("later"), kReplayPage + "/lblStepValue").text, label);
}

TEST_F(CameraEditor, BadCameraFilesShowWhatTheyCanAndTheMessageBoxSaysWhatIsWrong) {
    game.write("Plugins/Korvane/cameras.ini", "[camhawk]\nFOV=0.9\n\n[Garbage]\nFOV=wide\nPos=1 two 3\n");
    game.write("Cars/Cars.ini", "[Car00]\nIniFile=Cars\\Gone\\Gone.ini\n[Car01]\nIniFile=Cars\\Half.ini\n");
    game.write("Cars/Half.ini", "[Cam_bonnet]\nPos=0 1 0\nNear=x\n");
    auto r = game.run("window\nload\nstage 41\ncar 0\ncamera 3\n" + std::string(kOpen) + "echo == gone\ngui\n" +
                      "car 1\nframes 1\necho == half\ngui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto trees = guiTrees(r.out);
    const GuiTree& gone = trees.at("gone");
    EXPECT_TRUE(windowAt(gone, kEditor).visible);
    EXPECT_EQ(windowAt(gone, kCameraPage + "/cmbCamera").text, "Car's bonnet camera");
    EXPECT_EQ(windowAt(gone, kCameraPage + "/spnPosx").text, "1.0000") << "a missing car file gives the defaults";
    EXPECT_TRUE(windowAt(gone, kMessageBox).visible);
    EXPECT_EQ(windowAt(gone, kMessageBox).text, "Problems in the camera settings");
    const std::string said = messageText(gone);
    for (const char* problem : {"[Garbage] Pos=1 two 3: not three numbers", "[Garbage] FOV=wide: not a number",
                                "the car file Cars\\Gone\\Gone.ini named for Car00 does not exist"})
        EXPECT_NE(said.find(problem), std::string::npos) << problem << " in: " << said;
    const std::string combo = kCameraPage + "/cmbCamera/__auto_droplist__#";
    std::set<std::string> listed;
    for (int i = 0; gone.count(combo + std::to_string(i)); ++i)
        listed.insert(windowAt(gone, combo + std::to_string(i)).text);
    // Sections are listed by their names in the language file (a file's own section replacing a
    // preset takes the preset's name); one that has none by its section name.
    for (const char* name : {"Hawk, high overhead", "Garbage", "Bird, just above the car", "Helicopter, left",
                             "Car's bonnet camera"})
        EXPECT_TRUE(listed.count(name)) << name;

    // The next car's file has problems of its own: said as they come.
    const std::string half = messageText(trees.at("half"));
    EXPECT_NE(half.find("Cars\\Half.ini has no section Cam_bonnet2"), std::string::npos) << half;
    EXPECT_NE(half.find("Near=x: not a number"), std::string::npos) << half;
    EXPECT_EQ(windowAt(trees.at("half"), kCameraPage + "/spnPosy").text, "1.0000");
}

}  // namespace
}  // namespace simtest
