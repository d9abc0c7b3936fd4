/*
 * Runs the whole plugin with this test program playing the host. RecordingGame fills the host's
 * drawing slots and turns each call into a line of text. drawPage collects those lines after
 * asking the plugin to draw its front-end page, and page() builds the expected lines of the
 * standard layout. SetUp writes strings and a host profile that identifies this very executable,
 * so createPlugin sees a supported game. TearDown destroys the plugin and clears the host game and
 * profile so nothing carries into the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "../support/TempGameFolder.h"
#include "core/Version.h"
#include "core/FilePath.h"
#include "core/LogLine.h"
#include "core/host/Host.h"
#include "core/host/HostBinding.h"
#include "platform/Module.h"
#include "entry/MenuPage.h"
#include "entry/RbrPlugin.h"

namespace {

// The host's game interface, recording every drawing call as a line of text.
class RecordingGame {
public:
    RecordingGame() {
        // Capture-less lambdas carry no state, so each slot finds the recorder through self,
        // starting from the game pointer it is given.
        slots_.writeText = [](rbr::abi::HostGame* g, float x, float y, const char* text) {
            self(g)->add() << "text " << x << ',' << y << " \"" << text << '"';
        };
        slots_.drawBox = [](rbr::abi::HostGame* g, float x, float y, float w, float h) {
            self(g)->add() << "box " << x << ',' << y << ' ' << w << 'x' << h;
        };
        slots_.beginPage = [](rbr::abi::HostGame* g, float a, float b, float c, float d) {
            self(g)->add() << "begin " << a << ',' << b << ',' << c << ',' << d;
        };
        slots_.selectFont = [](rbr::abi::HostGame* g, int font) { self(g)->add() << "font " << font; };
        slots_.selectMenuColor = [](rbr::abi::HostGame* g, int c) { self(g)->add() << "menucolor " << c; };
        slots_.setColor = [](rbr::abi::HostGame* g, float r, float gr, float b, float a) {
            self(g)->add() << "color " << r << ',' << gr << ',' << b << ',' << a;
        };
        // The plugin receives &game_.base from game(), and owner lets self find this recorder
        // again.
        game_.base.slots = &slots_;
        game_.owner = this;
    }

    rbr::abi::HostGame* game() { return &game_.base; }
    std::vector<std::string> take() { return std::exchange(lines_, {}); }

private:
    // base must stay the first member, because self casts the HostGame pointer back to Game to
    // reach owner.
    struct Game {
        rbr::abi::HostGame base;
        RecordingGame* owner;
    };
    // A temporary stream: whatever is written into it is pushed onto the recorded lines when it is
    // destroyed at the end of the slot's statement.
    struct Line : std::ostringstream {
        explicit Line(std::vector<std::string>& to) : to(to) {}
        ~Line() { to.push_back(str()); }
        std::vector<std::string>& to;
    };
    static RecordingGame* self(rbr::abi::HostGame* g) { return reinterpret_cast<Game*>(g)->owner; }
    Line add() { return Line(lines_); }

    rbr::abi::HostGameSlots slots_{};
    Game game_{};
    std::vector<std::string> lines_;
};

class Plugin : public testsupport::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        game.makeFolder("Plugins/Korvane");
        game.write("Plugins/Korvane/language/english/strings.ini",
                   "[STRINGS]\nFeature=Feature\nStatus=Status\nEnabled=On\nDisabled=Off\n"
                   "CalloutHandler=Callouts\nPacenoteEditor=Editor\n");
        rbr::platform::setModuleStandIn(nullptr);
        rbr::useHostProfile(std::nullopt);  // identified afresh by each start
        // This test program plays the host: Stonefly.ini names it, and a profile knows its identity
        // (and places no value at all, so nothing of it is read or written).
        const std::string self = rbr::platform::moduleFileName(nullptr);
        game.write("Stonefly.ini", "[Settings]\nrbrExeName=" + rbr::FilePath(self).name + "\n");
        std::string error;
        // identifyFile reads this executable's identity; its block() text becomes the profile's
        // identity section, so the plugin recognises the test program as a known host.
        const auto identity = rbr::identifyFile(self, error);
        ASSERT_TRUE(identity) << error;
        selfProfile = "[identity]\nname = the unit tests\n" + identity->block();
        game.write("Plugins/Korvane/hosts/tests.ini", selfProfile);
    }
    void TearDown() override {
        rbr::useHostProfile(std::nullopt);
        // destroy with 1 frees the plugin; tests that free it themselves set plugin to null first.
        if (plugin) plugin->slots->destroy(plugin, 1);
        rbr::setHostGame(nullptr);
        GameFolderTest::TearDown();
    }

    std::vector<std::string> drawPage() {
        plugin->slots->drawFrontEndPage(plugin);
        return host.take();
    }

    // Expected lines of the standard page: the title, the column heads, three feature rows 15
    // apart, and the version line, with a 30-pixel gap before the rows and before the version.
    // status1 is always green, while color2 colours both of the GUI feature rows, which follow
    // enableGUI.
    static std::vector<std::string> page(const char* status1, const char* status2, const char* status3,
                                         const char* color2) {
        const std::string green = "color 0,1,0,1", red = "color 1,0,0,1";
        return {
            "begin 0,0,0,0",
            "menucolor 3",  // the group: its default colour, no font
            "menucolor 4", "font 1", "text 20,20 \"Korvane\"",
            "menucolor 3", "font 0", "text 20,95 \"Feature\"",
            "menucolor 3", "font 0", "text 220,95 \"Status\"",
            "menucolor 3", "font 0", "text 20,125 \"Callouts\"",
            green, "font 0", std::string("text 220,125 \"") + status1 + '"',
            "menucolor 3", "font 0", "text 20,140 \"Editor\"",
            color2, "font 0", std::string("text 220,140 \"") + status2 + '"',
            "menucolor 3", "font 0", "text 20,155 \"CameraEditor\"",  // no translation: the key
            color2, "font 0", std::string("text 220,155 \"") + status3 + '"',
            "menucolor 3", "font 0", std::string("text 20,185 \"Version ") + rbr::kVersion + '"',
        };
    }

    RecordingGame host;
    rbr::abi::PluginObject* plugin = nullptr;
    std::string selfProfile;
};

TEST_F(Plugin, AFreshStartWritesDefaultsAndShowsEveryFeatureEnabled) {
    plugin = rbr::createPlugin(host.game());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(rbr::hostGame(), host.game());
    EXPECT_STREQ(plugin->slots->name(plugin), "Korvane");
    // Starting writes the default settings file, including enableGUI=1.
    EXPECT_NE(game.read("Plugins/Korvane/Korvane.ini").find("enableGUI=1\n"), std::string::npos);
    EXPECT_TRUE(host.take().empty());  // nothing is drawn before the host asks

    EXPECT_EQ(drawPage(), page("On", "On", "On", "color 0,1,0,1"));
}

TEST_F(Plugin, ACapitalisedEnableGuiOffShowsTheGuiFeaturesDisabled) {
    // The upper-case spelling of the key still counts: the editor rows turn off and red, while
    // callouts stay on.
    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nENABLEGUI=0\n");
    plugin = rbr::createPlugin(host.game());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(drawPage(), page("On", "Off", "Off", "color 1,0,0,1"));
}

TEST_F(Plugin, ThePageIsBuiltOnceAndRedrawnAsBuilt) {
    plugin = rbr::createPlugin(host.game());
    const auto first = drawPage();
    // A settings change made after start-up does not reach the drawn page, because its items were
    // built only once.
    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nenableGUI=0\n");
    EXPECT_EQ(drawPage(), first);  // the setting shows after the next start
    EXPECT_EQ(std::count(first.begin(), first.end(), "begin 0,0,0,0"), 1);
}

TEST_F(Plugin, NotificationSlotsDoNothing) {
    plugin = rbr::createPlugin(host.game());
    const std::string settings = game.read("Plugins/Korvane/Korvane.ini");
    const auto* s = plugin->slots;
    // Each notification slot is called with arbitrary arguments; none may draw anything or touch
    // the settings file.
    s->notify3(plugin);
    s->notify4(plugin, 1, 2, 3, 4, 5, 6);
    s->notify5(plugin, 0xFFFFFFFFu);
    s->notify6(plugin, 7, 8, 9);
    s->notify7(plugin, 0, 0, 0, 0);
    s->notify8(plugin, 1, 1, 1);
    EXPECT_TRUE(host.take().empty());
    EXPECT_EQ(game.read("Plugins/Korvane/Korvane.ini"), settings);
}

TEST_F(Plugin, DestroyFreesOnlyWhenAskedAndReturnsTheObject) {
    plugin = rbr::createPlugin(host.game());
    // destroy with 0 returns the object and leaves it usable. With 1 it frees the object and still
    // returns the same pointer, which is only compared and never used.
    EXPECT_EQ(plugin->slots->destroy(plugin, 0), plugin);  // still alive: used below
    EXPECT_STREQ(plugin->slots->name(plugin), "Korvane");
    rbr::abi::PluginObject* gone = plugin;
    plugin = nullptr;
    EXPECT_EQ(gone->slots->destroy(gone, 1), gone);  // freed (a leak or double free shows under ASan)
}

TEST_F(Plugin, AnUnwritableSettingsFileStillStartsWithDefaults) {
    game.makeFolder("Plugins/Korvane/Korvane.ini");  // every write and read of it fails
    plugin = rbr::createPlugin(host.game());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(drawPage(), page("On", "On", "On", "color 0,1,0,1"));
}

// A game no profile knows: the page says so in the player's language and shows what was seen;
// everything else stays off.
TEST_F(Plugin, AnUnknownGameGetsTheNotSupportedPageOnly) {
    // The strings file is rewritten in French to show that the page uses translated text.
    game.write("Plugins/Korvane/language/english/strings.ini",
               "[STRINGS]\nUnsupportedGame=Cette version du jeu n'est pas prise en charge.\n"
               "UnsupportedGameSeen=Jeu vu\nUnsupportedProfileRefused=Profil refuse\nVersion=Version\n");
    // This profile names another build, so it is valid but does not match. broken.ini writes a
    // location without the MODULE+OFFSET form, so it is refused with its line number.
    game.write("Plugins/Korvane/hosts/tests.ini", "[identity]\nname = another build\nformat = elf\nbuildId = 0badc0de\n");
    game.write("Plugins/Korvane/hosts/broken.ini", "[identity]\nformat = elf\nbuildId = 01\n[values]\ngameMode = exe 0x10\n");
    plugin = rbr::createPlugin(host.game());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(rbr::hostSupport(), rbr::HostSupport::Unsupported);
    EXPECT_EQ(rbr::hostProfile(), nullptr);
    const auto lines = drawPage();
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("text 20,95 \"Cette version du jeu n'est pas prise en charge.\""));
    std::string error;
    const auto self = rbr::identifyFile(rbr::platform::moduleFileName(nullptr), error);
    ASSERT_TRUE(self);
    EXPECT_TRUE(has("text 20,125 \"Jeu vu: " + self->summary() + "\""));
    // The damaged profile is named with its line; the good one for another build is just not this game.
    EXPECT_TRUE(has("text 20,140 \"Profil refuse: broken.ini: line 5: a location is written MODULE+OFFSET, e.g. "
                    "exe+0x4a1c30, not \"exe 0x10\"\""));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Feature") != std::string::npos; }), 0);
    // Both the unsupported game and the refused profile are also written to the log file.
    std::ifstream log(rbr::LogLine::filePath());
    const std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logText.find("this game version is not supported: " + self->summary()), std::string::npos);
    EXPECT_NE(logText.find("host profile refused: broken.ini: line 5"), std::string::npos);
}

// The drawing rules of the item kinds, on a page of their own.
class ItemPage : public rbr::MenuPage {
public:
    // Builds a group at 100,50 holding a red box, an empty text and an inner group at 10,10 with
    // text, plus a null entry that must be dropped. builds counts the calls so the test can see
    // the list is built only once.
    void buildItems(rbr::PageItemList& list) override {
        ++builds;
        list.push_back(nullptr);  // empty entries are dropped
        auto group = std::make_shared<rbr::GroupItem>(100, 50);
        // With a null colour attribute, the group makes no colour call of its own.
        group->colorAttribute = nullptr;
        auto box = std::make_shared<rbr::BoxItem>(5, 6, 30, 40);
        box->colorAttribute = rbr::ColorAttribute::red();
        group->children.push_back(box);
        group->children.push_back(std::make_shared<rbr::TextItem>(1, 2, ""));  // draws nothing at all
        auto inner = std::make_shared<rbr::GroupItem>(10, 10);
        inner->colorAttribute = nullptr;
        inner->children.push_back(std::make_shared<rbr::TextItem>(1, 2, "deep"));
        group->children.push_back(inner);
        list.push_back(group);
    }
    int builds = 0;
};

TEST_F(Plugin, ItemsDrawRelativeToTheirGroupAndEmptyTextDrawsNothing) {
    rbr::setHostGame(host.game());
    ItemPage itemPage;
    itemPage.draw();
    itemPage.draw();
    EXPECT_EQ(itemPage.builds, 1);
    // Positions add up through the groups: the box at 100+5,50+6 lands at 105,56, and the deep
    // text at 100+10+1,50+10+2 lands at 111,62. The empty text draws nothing, not even a colour or
    // a font.
    const std::vector<std::string> once = {"begin 0,0,0,0",  "color 1,0,0,1", "box 105,56 30x40",
                                           "menucolor 3",    "font 0",        "text 111,62 \"deep\""};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(host.take(), twice);
    // Only the group is left in the front-end item list, since the null entry was dropped.
    EXPECT_EQ(rbr::frontEndItems().size(), 1u);
}

}  // namespace
