// The plug-in loaded by the simulated host: start-up settings and the front-end page.
#include <gtest/gtest.h>

#include <sstream>

#include "SimRun.h"

namespace simtest {
namespace {

// The four lines a fresh folder's Korvane.ini must hold, in this order; the capitalised-key test
// expects the first three to be added exactly once next to a user's ENABLEGUI=0.
const char* const kDefaultSettings[] = {
    "sounds=english/male/tovik",
    "language=english",
    "replaySpeeds=0.005 0.01 0.03 0.06 0.125 0.25 0.5 0.75 1 1.25 1.5 1.75 2 4 6 8 10",
    "enableGUI=1",
};

// Splits text into lines, strips a trailing carriage return so CRLF and LF files compare alike,
// and drops empty lines; for example "[S]\r\n\r\nx=1" gives {"[S]", "x=1"}.
std::vector<std::string> meaningfulLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The three feature rows: the feature text at x = 20 and the status at x = 220.
struct Row {
    // Either pointer is null when nothing was drawn at that spot; both point into the vector given
    // to featureRows, so a Row must not outlive it.
    const Drawn* feature;
    const Drawn* status;
};
// Always yields three rows, at y = 125, 140 and 155 (15 px apart), whether or not anything was
// drawn there; callers assert the pointers before using them.
std::vector<Row> featureRows(const std::vector<Drawn>& items) {
    std::vector<Row> rows;
    for (float y : {125.f, 140.f, 155.f}) rows.push_back({drawnAt(items, 20, y), drawnAt(items, 220, y)});
    return rows;
}

TEST(FrontEndPage, FreshFolderGetsTheFourDefaultsAndAllFeaturesEnabled) {
    GameFolder game;
    auto r = game.run("load\npage\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The whole file is compared, so the order of keys matters and no extra key may appear.
    EXPECT_EQ(meaningfulLines(game.read("Plugins/Korvane/Korvane.ini")),
              (std::vector<std::string>{"[SETTINGS]", kDefaultSettings[0], kDefaultSettings[1], kDefaultSettings[2],
                                        kDefaultSettings[3]}));

    auto items = parseDrawn(r.out);
    const Drawn* title = drawnAt(items, 20, 20);
    ASSERT_NE(title, nullptr) << r.out;
    EXPECT_EQ(title->text, "Korvane");
    EXPECT_EQ(title->font, "1");
    EXPECT_EQ(title->color, "menucolor 4");
    // Both column headers share the row at y = 95, the header colour and font 0; their texts are
    // checked separately below.
    for (float x : {20.f, 220.f}) {
        const Drawn* header = drawnAt(items, x, 95);
        ASSERT_NE(header, nullptr) << r.out;
        EXPECT_FALSE(header->text.empty());
        EXPECT_EQ(header->color, "menucolor 3");
        EXPECT_EQ(header->font, "0");
    }
    EXPECT_EQ(drawnAt(items, 20, 95)->text, "Feature");
    EXPECT_EQ(drawnAt(items, 220, 95)->text, "Status");
    auto rows = featureRows(items);
    const char* const features[] = {"CalloutHandler", "PacenoteEditor", "CameraEditor"};
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(rows[i].feature && rows[i].status) << r.out;
        EXPECT_EQ(rows[i].feature->text, features[i]);
        EXPECT_EQ(rows[i].status->color, "color 0,1,0,1");
        EXPECT_EQ(rows[i].status->text, "Enabled");
    }
}

TEST(FrontEndPage, CapitalisedEnableGuiOffIsKeptAndShowsTheGuiRowsDisabled) {
    GameFolder game;
    const std::string settings = "[SETTINGS]\nENABLEGUI=0\n";
    game.write("Plugins/Korvane/Korvane.ini", settings);
    auto r = game.run("load\npage\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    auto lines = meaningfulLines(game.read("Plugins/Korvane/Korvane.ini"));
    // Counting, rather than finding, also catches a duplicate: the key is matched without regard
    // to case, so no second copy may be added.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ENABLEGUI=0"), 1);
    for (auto* missing : {kDefaultSettings[0], kDefaultSettings[1], kDefaultSettings[2]})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), missing), 1) << missing;
    // rfind with position 0 tests for a prefix: any line starting with the lower-case key means
    // the user's line was rewritten or a default was added beside it.
    for (auto& line : lines) EXPECT_NE(line.rfind("enableGUI", 0), 0u) << "enableGUI rewritten: " << line;

    auto items = parseDrawn(r.out);
    auto rows = featureRows(items);
    for (auto& row : rows) ASSERT_TRUE(row.feature && row.status) << r.out;
    EXPECT_EQ(rows[0].status->color, "color 0,1,0,1");  // the callouts are always on
    EXPECT_EQ(rows[0].status->text, "Enabled");
    for (int i : {1, 2}) {
        EXPECT_EQ(rows[i].status->color, "color 1,0,0,1");
        EXPECT_EQ(rows[i].status->text, "Disabled");
    }
}

TEST(FrontEndPage, RepeatedDrawsRepeatTheSameItemsWithOnePageStartEach) {
    GameFolder game;
    auto r = game.run("load\necho ==\npage\necho ==\npage\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The second search starts past the first marker's three characters, so draw1 is the text
    // between the markers and draw2 everything after the second.
    auto first = r.out.find("==\n"), second = r.out.find("==\n", first + 3);
    ASSERT_NE(second, std::string::npos);
    std::string draw1 = r.out.substr(first + 3, second - first - 3), draw2 = r.out.substr(second + 3);
    EXPECT_EQ(draw1, draw2);
    auto items = parseDrawn(draw1);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().kind, "begin");
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](auto& d) { return d.kind == "begin"; }), 1);
    EXPECT_NE(draw1.find("begin 0,0,0,0"), std::string::npos);
}

// The slot arguments include zeros, repeated values and 4294967295, the largest 32-bit unsigned
// value, to probe boundaries.
TEST(FrontEndPage, NotificationSlotsDoNothing) {
    GameFolder game;
    auto r = game.run(
        "load\necho ==\npage\necho ==\n"
        "slot 3\nslot 4 1 2 3 4 5 6\nslot 5 4294967295\nslot 6 7 8 9\nslot 7 0 0 0 0\nslot 8 1 1 1\n"
        "echo ==\npage\nslot 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream in(r.out);
    std::string line, before, between, after;
    // Lines before the first marker (the load output) are dropped; section 1 collects the first
    // page, 2 the slot calls, 3 the second page and the final slot.
    int section = 0;
    while (std::getline(in, line)) {
        if (line == "==") {
            ++section;
            continue;
        }
        if (section > 0) (section == 1 ? before : section == 2 ? between : after) += line + "\n";
    }
    EXPECT_EQ(between, "");  // no slot drew, printed or failed
    // The second page must match the first exactly, so the slots changed no drawing state; the
    // trailing slot 1 is the only one that prints, answering with the name.
    EXPECT_EQ(after, before + "name \"Korvane\"\n");
}

TEST(FrontEndPage, ReadOnlyGameFolderStillStartsAndDraws) {
    GameFolder game;
    // The run must still exit cleanly, without writing the settings file, and draw every feature
    // as enabled from the defaults it keeps in memory.
    game.makeReadOnly();
    auto r = game.run("load\npage\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(game.file("Plugins/Korvane/Korvane.ini")));
    auto items = parseDrawn(r.out);
    ASSERT_NE(drawnAt(items, 20, 20), nullptr) << r.out;
    auto rows = featureRows(items);
    for (auto& row : rows) {
        ASSERT_TRUE(row.feature && row.status) << r.out;
        EXPECT_EQ(row.status->color, "color 0,1,0,1");  // defaults in memory
    }
}

}  // namespace
}  // namespace simtest
