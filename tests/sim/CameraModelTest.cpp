// The camera model and the dashboard positions through the simulator, headless: the editor's
// operations (as the simulator's menu entry calls them) change the host's camera records at once,
// Save writes the camera file and a new session reads it back; the dash positions go both ways in
// both of the host's forms; bad camera and car files are named in the model's problems.
#include <gtest/gtest.h>

#include <sstream>

#include "SimRun.h"

namespace simtest {
namespace {

// The last line starting with `prefix`, or empty.
std::string lastLine(const std::string& out, const std::string& prefix) {
    std::istringstream lines(out);
    std::string line, found;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) found = line;
    return found;
}

// The lines after "== NAME" up to the next "== ", starting with `prefix`.
std::vector<std::string> linesIn(const std::string& out, const std::string& name, const std::string& prefix) {
    std::istringstream lines(out);
    std::string line;
    bool inside = false;
    std::vector<std::string> found;
    while (std::getline(lines, line)) {
        if (line.rfind("== ", 0) == 0) inside = line == "== " + name;
        else if (inside && line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

std::vector<float> recordOf(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word >> word >> word;  // "camera record N"
    std::vector<float> values;
    float v;
    while (in >> v) values.push_back(v);
    return values;
}

class CameraModel : public testing::Test {
protected:
    void SetUp() override { game.addStage(41, {{"START", 0}, {"FASTLEFT", 150}, {"FINISH", 600}}); }
    GameFolder game;
};

TEST_F(CameraModel, EditsReachTheHostRecordAtOnceAndSaveSurvivesARestart) {
    auto r = game.run(
        "load\nstage 41\ncar 1\ncamera 3\necho == bonnet\ncameras\nmenu camera-set \"near 0.33\"\n"
        "menu camera-set \"target 0 0.5 -9\"\necho == edited\ncameras\nmenu camera-save\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto bonnet = recordOf(linesIn(r.out, "bonnet", "camera record 3").at(0));
    ASSERT_EQ(bonnet.size(), 14u);
    EXPECT_FLOAT_EQ(bonnet[0], 0.0f);     // the car file's position
    EXPECT_FLOAT_EQ(bonnet[1], 0.98f);
    EXPECT_NEAR(bonnet[12], 1.2f * 57.29578f, 1e-3f) << "FOV in degrees";
    EXPECT_FLOAT_EQ(bonnet[13], 0.1f);
    const auto edited = recordOf(linesIn(r.out, "edited", "camera record 3").at(0));
    EXPECT_FLOAT_EQ(edited[13], 0.33f) << "Near reached the host at once";
    EXPECT_NE(edited[6], bonnet[6]) << "the new target turned the camera";
    EXPECT_NE(r.out.find("menu camera-save: done"), std::string::npos);
    const std::string file = game.read("Cars/Marten/Marten.ini");
    EXPECT_NE(file.find("Near=0.33"), std::string::npos) << file;
    EXPECT_NE(file.find("Target=0 0.5 -9"), std::string::npos) << file;

    r = game.run("load\nstage 41\ncar 1\ncamera 3\necho == restarted\ncameras\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const auto restarted = recordOf(linesIn(r.out, "restarted", "camera record 3").at(0));
    EXPECT_FLOAT_EQ(restarted[13], 0.33f) << "the saved value is back";
}

TEST_F(CameraModel, ChosenConfigurationsStayWithTheirCameraAndSetTheExteriorFlags) {
    struct Step {
        const char* name;
        const char* commands;
        const char* flags;  // "hideExterior H carViewMode M"
    } steps[] = {
        {"eagle on the bonnet", "camera 3\nmenu camera-use CamEagle", "hideExterior 0 carViewMode 4"},
        {"without exterior", "menu camera-set \"exterior 0\"", "hideExterior 1 carViewMode 2"},
        {"internal camera", "camera 5\nmenu camera-use CamEagle", "hideExterior 1 carViewMode 1"},
        {"an exterior camera changes nothing", "camera 2", "hideExterior 1 carViewMode 1"},
        {"back to the bonnet: eagle again", "camera 3", "hideExterior 1 carViewMode 2"},
    };
    std::string script = "load\nstage 41\ncar 0\n";
    for (const Step& s : steps) script += std::string("echo == ") + s.name + "\n" + s.commands + "\ncameras\nmenu cameras\n";
    auto r = game.run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    for (const Step& s : steps) {
        const auto state = linesIn(r.out, s.name, "camera current");
        ASSERT_EQ(state.size(), 1u) << s.name;
        EXPECT_NE(state[0].find(s.flags), std::string::npos) << s.name << ": " << state[0];
    }
    EXPECT_EQ(linesIn(r.out, "back to the bonnet: eagle again", "camera-current").at(0), "camera-current CamEagle selected 3");
    EXPECT_EQ(linesIn(r.out, "an exterior camera changes nothing", "camera-current").at(0),
              "camera-current CamEagle selected 5");
}

TEST_F(CameraModel, DashPositionsAreSavedAndRestoredInBothForms) {
    // Integer form (no dashboard object), then the float form of a dashboard object that exists at start.
    auto r = game.run("load\nstage 41\ndashboard mini 33 44\ndashboard full 50 700\nmenu dash-save\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    // The player's file starts as the shipped default (its comments) and gets the positions.
    const std::string header = game.read("Plugins/Korvane/defaults/DashPositions.ini");
    EXPECT_EQ(game.read("Plugins/Korvane/DashPositions.ini"), header + "[POSITIONS]\nminiDash=33 44\nfullDash=50 700\n");
    r = game.run("load\nstage 41\ncameras\n");
    EXPECT_EQ(lastLine(r.out, "dash "), "dash int mini 33 44 full 50 700") << r.out;

    r = game.run("load\ndashboard on\nstage 41\ncameras\ndashboard mini 1.5 2.25\nmenu dash-save\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(lastLine(r.out, "dash "), "dash float mini 33 44 full 50 700") << r.out;
    EXPECT_EQ(game.read("Plugins/Korvane/DashPositions.ini"), header + "[POSITIONS]\nminiDash=1.5 2.25\nfullDash=50 700\n");
    r = game.run("load\ndashboard on\nstage 41\ncameras\n");
    EXPECT_EQ(lastLine(r.out, "dash "), "dash float mini 1.5 2.25 full 50 700") << r.out;
}

TEST_F(CameraModel, AMissingKeyLeavesTheDashboardAndAnEmptyValueMovesItToTheCorner) {
    game.write("Plugins/Korvane/DashPositions.ini", "[POSITIONS]\nfullDash=\n");
    auto r = game.run("load\nstage 41\ncameras\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(lastLine(r.out, "dash "), "dash int mini 20 600 full 0 0") << r.out;
}

TEST_F(CameraModel, BadCameraFilesShowWhatTheyCanAndSayWhatIsWrong) {
    game.write("Plugins/Korvane/cameras.ini",
               "[camhawk]\nFOV=0.9\n\n[Garbage]\nFOV=wide\nPos=1 two 3\nNear=0.2\n");
    game.write("Cars/Cars.ini", "[Car00]\nIniFile=Cars\\Gone\\Gone.ini\n[Car01]\nIniFile=Cars\\Half.ini\n");
    game.write("Cars/Half.ini", "[Cam_bonnet]\nPos=0 1 0\nTarget=0 1 -5\nFOV=1.2\nNear=x\n");
    auto r = game.run("load\nstage 41\ncamera 3\ncar 0\necho == missing file\nmenu cameras\ncar 1\n"
                      "echo == half file\nmenu cameras\ncameras\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    // A lower-case preset name replaces the preset completely, missing keys taking the read defaults.
    EXPECT_NE(r.out.find("camera-config camhawk fov 0.9 near 0.1 pos 1 1 1 target 1 1 1 exterior 0"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("camera-config CamHawk"), std::string::npos);
    EXPECT_NE(r.out.find("camera-config Garbage fov 0 near 0.2 pos 1 0 0"), std::string::npos) << r.out;
    const auto missing = linesIn(r.out, "missing file", "camera-problem");
    ASSERT_EQ(missing.size(), 3u) << r.out;
    EXPECT_EQ(missing[0], "camera-problem cameras.ini [Garbage] Pos=1 two 3: not three numbers");
    EXPECT_EQ(missing[1], "camera-problem cameras.ini [Garbage] FOV=wide: not a number");
    EXPECT_EQ(missing[2], "camera-problem the car file Cars\\Gone\\Gone.ini named for Car00 does not exist");
    const auto half = linesIn(r.out, "half file", "camera-problem");
    ASSERT_EQ(half.size(), 3u) << r.out;
    EXPECT_EQ(half[2], "camera-problem Cars\\Half.ini has no section Cam_bonnet2; Cars\\Half.ini has no section "
                       "Cam_internal; Half.ini [Cam_bonnet] Near=x: not a number");
    // The bonnet camera still got the half file's values.
    EXPECT_NE(r.out.find("camera record 3 0 1 0 "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace simtest
