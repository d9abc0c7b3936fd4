/*
 * Checks the settings layer over the plugin's ini file. ensureDefaultSettings adds only the keys
 * that are missing, each setting object reads its key with a default, and the host file names, the
 * screen size and the window positions come from other files. Each test starts from an empty
 * temporary game folder, with the plugin folder made in SetUp.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/TempGameFolder.h"
#include "core/Settings.h"

namespace {

using testsupport::GameFolderTest;

// The exact text a fresh folder should get, with the keys in this order.
const char* const kDefaults =
    "[SETTINGS]\n"
    "sounds=english/male/tovik\n"
    "language=english\n"
    "replaySpeeds=0.005 0.01 0.03 0.06 0.125 0.25 0.5 0.75 1 1.25 1.5 1.75 2 4 6 8 10\n"
    "enableGUI=1\n";

class Settings : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        game.makeFolder("Plugins/Korvane");
    }
};

TEST_F(Settings, AFreshFolderGetsTheFourDefaultsInOrder) {
    rbr::ensureDefaultSettings();
    EXPECT_EQ(game.read("Plugins/Korvane/Korvane.ini"), kDefaults);
    rbr::ensureDefaultSettings();  // nothing missing: nothing changes
    EXPECT_EQ(game.read("Plugins/Korvane/Korvane.ini"), kDefaults);
}

TEST_F(Settings, PresentKeysKeepTheirValueWhateverTheirCase) {
    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nENABLEGUI=0\nLanguage=german\n");
    rbr::ensureDefaultSettings();
    // Existing keys keep their own spelling and value; only the two missing ones are appended, in
    // default order.
    EXPECT_EQ(game.read("Plugins/Korvane/Korvane.ini"),
              "[SETTINGS]\nENABLEGUI=0\nLanguage=german\nsounds=english/male/tovik\n"
              "replaySpeeds=0.005 0.01 0.03 0.06 0.125 0.25 0.5 0.75 1 1.25 1.5 1.75 2 4 6 8 10\n");
    EXPECT_FALSE(rbr::EnableGuiSetting().read());
    EXPECT_EQ(rbr::LanguageSetting().read(), "german");
}

TEST_F(Settings, EnableGuiTextForms) {
    struct Case {
        const char* file;
        bool value;
    } cases[] = {
        {"[SETTINGS]\nenableGUI=TRUE\n", true},
        {"[SETTINGS]\nenableGUI=False\n", false},
        {"[SETTINGS]\nenableGUI=yes\n", false},
        {"[SETTINGS]\nenableGUI=1\n", true},
        {"[SETTINGS]\nenableGUI=01\n", true},
        {"[SETTINGS]\nenableGUI=2\n", false},
        {"[SETTINGS]\nenableGUI=\n", false},
        {"[SETTINGS]\nsounds=x\n", true},  // missing key: the default
        {"", true},
    };
    // enableGUI is true only for "true" in any case or a number equal to 1. Other words, other
    // numbers and an empty value are false, while a missing key or file gives the default, true.
    for (const auto& c : cases) {
        game.write("Plugins/Korvane/Korvane.ini", c.file);
        EXPECT_EQ(rbr::EnableGuiSetting().read(), c.value) << c.file;
    }
}

TEST_F(Settings, ReplaySpeedsReadUpToTheFirstBadValue) {
    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nreplaySpeeds=0.5 x 2\n");
    // A bad value ends the list; an empty file gives the 17 built-in speeds.
    EXPECT_EQ(rbr::ReplaySpeedsSetting().read(), std::vector<float>{0.5f});
    game.write("Plugins/Korvane/Korvane.ini", "");
    EXPECT_EQ(rbr::ReplaySpeedsSetting().read(), rbr::defaultReplaySpeeds());
    EXPECT_EQ(rbr::defaultReplaySpeeds().size(), 17u);
}

TEST_F(Settings, AnUnusableSettingsFileStillStartsWithDefaultsInMemory) {
    // A folder where the file should be: every write fails, even for a privileged user.
    game.makeFolder("Plugins/Korvane/Korvane.ini");
    // With the file unusable, setup must not throw, and every setting reads its default.
    EXPECT_NO_THROW(rbr::ensureDefaultSettings());
    EXPECT_TRUE(rbr::EnableGuiSetting().read());
    EXPECT_EQ(rbr::SoundsSetting().read(), "english/male/tovik");
    EXPECT_EQ(rbr::ReplaySpeedsSetting().read().size(), 17u);
}

TEST_F(Settings, HostFileNamesFallBackToTheirDefaultsWhenMissingOrEmpty) {
    EXPECT_EQ(rbr::CarsIniNameSetting().read(), "Cars.ini");
    EXPECT_EQ(rbr::RbrExeNameSetting().read(), "RichardBurnsRally_SSE.exe");
    EXPECT_EQ(rbr::RbrIniNameSetting().read(), "RichardBurnsRally.ini");

    // An empty carsIniName falls back like a missing one, while a given exe name is used as
    // written.
    game.write("Stonefly.ini", "[Settings]\ncarsIniName=\nrbrExeName=korvane-sim\nrbrIniName=Host.ini\n");
    EXPECT_EQ(rbr::CarsIniNameSetting().read(), "Cars.ini");
    EXPECT_EQ(rbr::RbrExeNameSetting().read(), "korvane-sim");
    EXPECT_EQ(rbr::carsListFile(), game.path() + "\\Cars\\Cars.ini");

    // The screen size comes from the host ini that rbrIniName names.
    EXPECT_EQ(rbr::XResSetting().read(), 1024);
    game.write("Host.ini", "[Settings]\nXRes=1920\nYRes=1080\n");
    EXPECT_EQ(rbr::XResSetting().read(), 1920);
    EXPECT_EQ(rbr::YResSetting().read(), 1080);
}

TEST_F(Settings, WindowPositionsLiveInTheirOwnFile) {
    rbr::WindowPositionSetting("PaceNoteList", {}).write({25, 30, 640, 400});
    // Writing a window position creates its own file with a POSITIONS section.
    EXPECT_EQ(game.read("Plugins/Korvane/WindowPositions.ini"), "[POSITIONS]\nPaceNoteList=25 30 640 400\n");
    EXPECT_EQ(rbr::WindowPositionSetting("CarDamage", {1, 2, 3, 4}).read(), (rbr::ini::Rect{1, 2, 3, 4}));
}

TEST_F(Settings, HostFolderIsTheMainProgramsFolder) {
    // An empty host folder makes hostFolder fall back to the running program's folder, where the
    // unit_tests binary sits.
    rbr::setHostFolder("");
    const std::string folder = rbr::hostFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(folder + "/unit_tests")) << folder;
}

}  // namespace
