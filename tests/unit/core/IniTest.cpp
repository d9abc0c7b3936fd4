/*
 * Checks the ini helpers at two levels: the free functions that parse and format setting text
 * (ints, floats, lists, vectors and rectangles), and the typed entries that read or write one key
 * of one section through those functions. The file tests run in the fixture's temporary game
 * folder, and each writes its own test.ini before reading it back.
 */
#include <gtest/gtest.h>

#include <climits>

#include "../support/TempGameFolder.h"
#include "core/Ini.h"

namespace {

using namespace rbr::ini;

TEST(IniTextForms, ScalarsParseTheirLeadingValue) {
    struct IntCase {
        const char* text;
        int value;
    } ints[] = {{"42", 42}, {"-7", -7}, {" 12abc", 12}, {"", 0}, {"abc", 0}, {"99999999999", INT_MAX}};
    for (const auto& c : ints) EXPECT_EQ(parseInt(c.text), c.value) << c.text;

    struct FloatCase {
        const char* text;
        float value;
    } floats[] = {{"1.5", 1.5f}, {"2.5abc", 2.5f}, {"-0.25", -0.25f}, {"", 0.f}, {"x1", 0.f}, {"nan", 0.f}};
    for (const auto& c : floats) EXPECT_EQ(parseFloat(c.text), c.value) << c.text;

    EXPECT_EQ(formatFloat(0.005f), "0.005");
    EXPECT_EQ(formatFloat(1.3f), "1.3");
    EXPECT_EQ(formatFloat(10.f), "10");
    // Floats keep six significant digits with trailing zeros dropped, so 1234567 switches to
    // exponent form, as printf's %g would.
    EXPECT_EQ(formatFloat(1234567.f), "1.23457e+06");
    EXPECT_EQ(formatInt(-12), "-12");
    EXPECT_EQ(formatBool(true), "1");
    EXPECT_EQ(formatBool(false), "0");
}

TEST(IniTextForms, ListsStopAtTheFirstValueThatDoesNotParse) {
    struct Case {
        const char* text;
        std::vector<float> values;
    } cases[] = {
        {"0.5 x 2", {0.5f}},
        {"1  2\t3", {1, 2, 3}},
        {"", {}},
        {"junk 1", {}},
    };
    // Parsing keeps the values before the first non-number: "0.5 x 2" gives just 0.5, and a
    // leading bad token gives an empty list.
    for (const auto& c : cases) EXPECT_EQ(parseFloatList(c.text), c.values) << c.text;
    EXPECT_EQ(formatFloatList({0.5f, 1.f, 2.25f}), "0.5 1 2.25");
    EXPECT_EQ(formatFloatList({}), "");
}

TEST(IniTextForms, VectorsAndRectanglesFillMissingComponentsWithZero) {
    EXPECT_EQ(parseVector3("1 2 3"), (Vector3{1, 2, 3}));
    EXPECT_EQ(parseVector3("1 2"), (Vector3{1, 2, 0}));
    // A bad component ends the parse, so the 3 after the x is lost and its place is filled with 0.
    EXPECT_EQ(parseVector3("1 x 3"), (Vector3{1, 0, 0}));
    EXPECT_EQ(parseRect("25 30 640 400"), (Rect{25, 30, 640, 400}));
    EXPECT_EQ(parseRect(""), Rect{});
    EXPECT_EQ(formatVector3({1.5f, -2, 0}), "1.5 -2 0");
    EXPECT_EQ(formatRect({25, 30, 640, 400}), "25 30 640 400");
}

class IniFile : public testsupport::GameFolderTest {
protected:
    std::string path() const { return game.file("test.ini"); }
};

TEST_F(IniFile, MissingKeysGiveTheDefaultAndEmptyValuesTheEmptyResult) {
    // Every key is present but empty, and an empty value is not a missing one: each entry gives
    // its type's empty result, not its default.
    game.write("test.ini", "[S]\nstr=\nflag=\nnum=\nlist=\nvec=\n");
    EXPECT_EQ(StringEntry(path(), "S", "str", "dflt").read(), "");
    EXPECT_FALSE(BoolEntry(path(), "S", "flag", true).read());
    EXPECT_EQ(IntEntry(path(), "S", "num", 5).read(), 0);
    EXPECT_TRUE(FloatListEntry(path(), "S", "list", {1, 2}).read().empty());
    EXPECT_EQ(Vector3Entry(path(), "S", "vec", {1, 2, 3}).read(), Vector3{});

    // A missing key, section or file gives the default.
    EXPECT_EQ(StringEntry(path(), "S", "other", "dflt").read(), "dflt");
    EXPECT_TRUE(BoolEntry(path(), "S", "other", true).read());
    EXPECT_EQ(FloatEntry(path(), "S", "other", 0.125f).read(), 0.125f);
    EXPECT_EQ(RectEntry(path(), "T", "other", {1, 2, 3, 4}).read(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(StringEntry(game.file("missing.ini"), "S", "str", "dflt").read(), "dflt");
}

TEST_F(IniFile, WrittenValuesReadBackAndKeepTheirTextForm) {
    EXPECT_TRUE(FloatListEntry(path(), "S", "speeds", {}).write({0.005f, 1.f, 10.f}));
    EXPECT_TRUE(RectEntry(path(), "POSITIONS", "Win", {}).write({25, 30, 640, 400}));
    EXPECT_TRUE(BoolEntry(path(), "S", "flag", true).write(false));
    EXPECT_TRUE(IntEntry(path(), "S", "num", 0).write(-3));
    EXPECT_EQ(readText(path(), "S", "speeds", ""), "0.005 1 10");
    EXPECT_EQ(readText(path(), "POSITIONS", "Win", ""), "25 30 640 400");
    EXPECT_FALSE(BoolEntry(path(), "S", "flag", true).read());
    EXPECT_EQ(IntEntry(path(), "S", "num", 0).read(), -3);
}

TEST_F(IniFile, HasKeyComparesNamesIgnoringCaseWithinItsSection) {
    game.write("test.ini", "[SETTINGS]\nENABLEGUI=0\n[OTHER]\nsounds=x\n");
    // Case is ignored only within the named section: sounds lives under OTHER, so SETTINGS does
    // not have it.
    EXPECT_TRUE(BoolEntry(path(), "SETTINGS", "enableGUI", true).hasKey());
    EXPECT_FALSE(StringEntry(path(), "SETTINGS", "sounds", "").hasKey());
    EXPECT_FALSE(StringEntry(game.file("missing.ini"), "SETTINGS", "sounds", "").hasKey());
}

TEST_F(IniFile, ListsKeepFileOrder) {
    game.write("test.ini", "[B]\nz=1\na=2\nm=3\n[A]\n[C]\nk=\n");
    EXPECT_EQ(listSections(path()), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(listKeys(path(), "B"), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_TRUE(listKeys(path(), "A").empty());
    EXPECT_TRUE(listKeys(game.file("missing.ini"), "B").empty());
}

TEST_F(IniFile, ValuesLongerThanTheBufferAreCut) {
    const std::string longValue(5000, 'v');
    game.write("test.ini", "[S]\nkey=" + longValue + "\n");
    // A 5000-character value is cut to its first 4095 characters by both readText and StringEntry.
    EXPECT_EQ(readText(path(), "S", "key", ""), longValue.substr(0, 4095));
    EXPECT_EQ(StringEntry(path(), "S", "key", "").read().size(), 4095u);
}

TEST_F(IniFile, FullPathResolvesAgainstTheCurrentFolder) {
    EXPECT_EQ(fullPath(""), "");
    const std::string absolute = fullPath("some.ini");
    ASSERT_FALSE(absolute.empty());
    // Absolute means a leading slash, or a drive letter and colon as on Windows.
    EXPECT_TRUE(absolute.front() == '/' || absolute.find(':') == 1) << absolute;
    EXPECT_EQ(absolute.substr(absolute.size() - 8), "some.ini");
    game.write("test.ini", "");
    EXPECT_TRUE(fileExists(path()));
    EXPECT_FALSE(fileExists(game.file("missing.ini")));
}

}  // namespace
