// One table of ini texts, writes and queries. The same rows run against the posix backend natively
// and against the real Windows functions under wine, so the two backends must agree on each one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/FileFind.h"
#include "platform/Profile.h"

using namespace std::string_literals;
using rbr::platform::getProfileString;
using rbr::platform::writeProfileString;

namespace {

constexpr const char* kNoFile = nullptr;

struct Write {
    const char* section;
    const char* key;
    const char* text;
    bool ok;
};

struct Row {
    const char* name;
    const char* ini;  // file contents before the writes; kNoFile: no file
    std::vector<Write> writes;
    const char* section;
    const char* key;
    const char* defaultText;
    uint32_t size;
    uint32_t count;        // the call's result
    std::string expected;  // the buffer's leading bytes, zeros included
};

const char* const kLayout =
    "top=1\r\n"
    "  [ Sec ]  \r\n"
    "  Key  =  \"quoted value\"  \r\n"
    "single='x'\r\n"
    "mixed=\"abc'\r\n"
    ";comment=5\r\n"
    "noeq\r\n"
    "key=second\r\n"
    "eq=a=b=c\r\n"
    "\tTab Key\t=\ttab\t\r\n"
    "[sec]\r\n"
    "other=dup\r\n"
    "[Two]\r\n"
    "a=1\r\n"
    "b = 'q\r\n"
    "empty=\r\n"
    "q1=\"\r\n"
    "q2=\"\"\r\n"
    "in='a' 'b'\r\n"
    "sq=' x '\r\n"
    "sp=a  b \r\n";

const char* const kOddLines =
    "\xEF\xBB\xBF[a]b]\n"
    "k=1\n"
    "[T] junk\r\n"
    "j=1\r\n"
    "[bad\r\n"
    "afterbad=2\r"
    "[U]\r"
    "cr=3\r"
    "next=4";

const char* const kEmptySections = "[E]\n[F]\n;only comment\n[G]\nbare\n";

const char* const kTwoSections = "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";

const char* const kDuplicates = "[S]\nk=1\nk=2\n[s]\nk=3\nm=4\n";

const std::vector<Row> kRows = {
    // Matching sections and keys.
    {"names ignore case", kLayout, {}, "SEC", "KEY", "D", 100, 12, "quoted value\0"s},
    {"section line trimmed", kLayout, {}, "Sec", "key", "D", 100, 12, "quoted value\0"s},
    {"query names trimmed", kLayout, {}, " sec ", " key ", "D", 100, 12, "quoted value\0"s},
    {"key with inner blank", kLayout, {}, "sec", "tab key", "D", 100, 3, "tab\0"s},
    {"first '=' splits", kLayout, {}, "sec", "eq", "D", 100, 5, "a=b=c\0"s},
    {"duplicate key: first wins", kLayout, {}, "sec", "KEY", "D", 100, 12, "quoted value\0"s},
    {"duplicate section: only the first", kLayout, {}, "sec", "other", "D", 100, 1, "D\0"s},
    {"line without '=' is no value", kLayout, {}, "sec", "noeq", "D", 100, 1, "D\0"s},
    {"keys before any section", kLayout, {}, "", "top", "D", 100, 1, "1\0"s},
    // Values.
    {"single quotes removed", kLayout, {}, "sec", "single", "D", 100, 1, "x\0"s},
    {"unmatched quotes kept", kLayout, {}, "sec", "mixed", "D", 100, 5, "\"abc'\0"s},
    {"opening quote only", kLayout, {}, "two", "b", "D", 100, 2, "'q\0"s},
    {"lone quote kept", kLayout, {}, "two", "q1", "D", 100, 1, "\"\0"s},
    {"empty quotes", kLayout, {}, "two", "q2", "D", 100, 0, "\0"s},
    {"one pair only", kLayout, {}, "two", "in", "D", 100, 5, "a' 'b\0"s},
    {"blanks inside quotes kept", kLayout, {}, "two", "sq", "D", 100, 3, " x \0"s},
    {"inner blanks kept", kLayout, {}, "two", "sp", "D", 100, 4, "a  b\0"s},
    {"empty value is not the default", kLayout, {}, "two", "empty", "D", 100, 0, "\0"s},
    // Defaults.
    {"missing key", kLayout, {}, "two", "zz", "Dflt", 100, 4, "Dflt\0"s},
    {"missing section", kLayout, {}, "nope", "a", "Dflt", 100, 4, "Dflt\0"s},
    {"missing file", kNoFile, {}, "a", "b", "Dflt", 100, 4, "Dflt\0"s},
    {"null default", kLayout, {}, "two", "zz", nullptr, 100, 0, "\0"s},
    {"default loses trailing spaces", kLayout, {}, "two", "zz", "D  ", 100, 1, "D\0"s},
    {"default keeps leading blanks and tabs", kLayout, {}, "two", "zz", "  d\t", 100, 4, "  d\t\0"s},
    {"default loses quotes", kLayout, {}, "two", "zz", "'q'", 100, 1, "q\0"s},
    // Buffer sizes.
    {"value cut", kLayout, {}, "sec", "key", "D", 5, 4, "quot\0"s},
    {"value one short", kLayout, {}, "sec", "key", "D", 12, 11, "quoted valu\0"s},
    {"value fits exactly", kLayout, {}, "sec", "eq", "D", 6, 5, "a=b=c\0"s},
    {"buffer of one", kLayout, {}, "sec", "key", "D", 1, 0, "\0"s},
    {"default cut", kLayout, {}, "two", "zz", "default", 3, 2, "de\0"s},
    // Key lists: comments and lines without '=' are left out, duplicates are not.
    {"keys", kLayout, {}, "SEC", nullptr, "D", 100, 32, "Key\0single\0mixed\0key\0eq\0Tab Key\0\0"s},
    {"keys cut inside a name", kLayout, {}, "two", nullptr, "D", 8, 6, "a\0b\0em\0\0"s},
    {"keys cut after a name", kLayout, {}, "two", nullptr, "D", 3, 1, "a\0\0"s},
    {"keys cut to nothing give the default", kLayout, {}, "two", nullptr, "D", 2, 1, "D\0"s},
    {"keys of a missing section", kLayout, {}, "nope", nullptr, "Def", 100, 3, "Def\0"s},
    {"keys of a missing file", kNoFile, {}, "a", nullptr, "Def", 100, 3, "Def\0"s},
    {"keys of an empty section", kEmptySections, {}, "E", nullptr, "D", 100, 1, "D\0"s},
    {"comment-only section has no keys", kEmptySections, {}, "F", nullptr, "D", 100, 1, "D\0"s},
    {"bare name is no key", kEmptySections, {}, "G", nullptr, "D", 100, 1, "D\0"s},
    // Section lists.
    {"sections", kLayout, {}, nullptr, nullptr, "D", 100, 12, "Sec\0sec\0Two\0\0"s},
    {"sections whatever the key", kLayout, {}, nullptr, "a", "D", 100, 12, "Sec\0sec\0Two\0\0"s},
    {"sections with a byte to spare", kLayout, {}, nullptr, nullptr, "D", 14, 12, "Sec\0sec\0Two\0\0"s},
    {"sections filling the buffer count as cut", kLayout, {}, nullptr, nullptr, "D", 13, 11, "Sec\0sec\0Two\0\0"s},
    {"sections one short", kLayout, {}, nullptr, nullptr, "D", 12, 10, "Sec\0sec\0Tw\0\0"s},
    {"sections cut before a name", kLayout, {}, nullptr, nullptr, "D", 6, 4, "Sec\0\0\0"s},
    {"sections cut in the first name", kLayout, {}, nullptr, nullptr, "D", 4, 2, "Se\0\0"s},
    {"sections cut to nothing", kLayout, {}, nullptr, nullptr, "D", 2, 0, "\0\0"s},
    {"sections of a missing file", kNoFile, {}, nullptr, nullptr, "D", 100, 0, "\0"s},
    // Odd lines: byte-order mark, last ']' closes, text after ']' ignored, '[' without ']' is no
    // section, CR alone ends a line, no line end at the end.
    {"odd: sections", kOddLines, {}, nullptr, nullptr, "D", 100, 8, "a]b\0T\0U\0\0"s},
    {"odd: after the mark", kOddLines, {}, "a]b", "k", "D", 100, 1, "1\0"s},
    {"odd: after a broken header", kOddLines, {}, "T", "afterbad", "D", 100, 1, "2\0"s},
    {"odd: CR line ends", kOddLines, {}, "U", "cr", "D", 100, 1, "3\0"s},
    {"odd: last line", kOddLines, {}, "U", "next", "D", 100, 1, "4\0"s},
    // Writes, then a query.
    {"write creates the file", kNoFile, {{"S1", "k1", "v1", true}}, "s1", "K1", "D", 100, 2, "v1\0"s},
    {"write appends a section",
     kNoFile,
     {{"S1", "k1", "v1", true}, {"S2", "k2", "v2", true}},
     nullptr, nullptr, "D", 100, 6, "S1\0S2\0\0"s},
    {"write replaces in place", kTwoSections, {{"a", "X", "new", true}}, "A", nullptr, "D", 100, 4, "x\0y\0\0"s},
    {"replaced value", kTwoSections, {{"a", "X", "new", true}}, "A", "x", "D", 100, 3, "new\0"s},
    {"write adds to its section", kTwoSections, {{"A", "w", "add", true}}, "A", nullptr, "D", 100, 6, "x\0y\0w\0\0"s},
    {"other section untouched", kTwoSections, {{"A", "w", "add", true}}, "B", nullptr, "D", 100, 2, "z\0\0"s},
    {"delete a key", kTwoSections, {{"A", "x", nullptr, true}}, "A", nullptr, "D", 100, 2, "y\0\0"s},
    {"delete a missing key", kTwoSections, {{"A", "zz", nullptr, true}}, "A", nullptr, "D", 100, 4, "x\0y\0\0"s},
    {"delete a section", kTwoSections, {{"b", nullptr, nullptr, true}}, nullptr, nullptr, "D", 100, 2, "A\0\0"s},
    {"write to the first duplicate section",
     kDuplicates,
     {{"S", "m", "Y", true}},
     "S", nullptr, "D", 100, 6, "k\0k\0m\0\0"s},
    {"replace the first duplicate key", kDuplicates, {{"S", "k", "X", true}}, "S", "k", "D", 100, 1, "X\0"s},
    {"delete the first duplicate key", kDuplicates, {{"S", "k", nullptr, true}}, "S", "k", "D", 100, 1, "2\0"s},
    {"delete the first duplicate section",
     kDuplicates,
     {{"s", nullptr, nullptr, true}},
     "S", nullptr, "D", 100, 4, "k\0m\0\0"s},
    {"write names a bare line", kEmptySections, {{"G", "bare", "v", true}}, "G", "bare", "D", 100, 1, "v\0"s},
    {"written quotes come off", kNoFile, {{"S", "k", "\"a b\"", true}}, "S", "k", "D", 100, 3, "a b\0"s},
    {"written blanks come off", kNoFile, {{"S", "k", " spaced ", true}}, "S", "k", "D", 100, 6, "spaced\0"s},
    {"written names trimmed", kNoFile, {{" S ", " k ", "v", true}}, "S", nullptr, "D", 100, 2, "k\0\0"s},
    {"write without a section fails", kTwoSections, {{nullptr, "k", "v", false}}, "A", "k", "D", 100, 1, "D\0"s},
};

class ProfileTable : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ProfileTable, BackendAgreesWithWindows) {
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name);
        // A file of its own per row: the profile functions may cache by name.
        std::string file = dir.path("row" + std::to_string(i) + ".ini");
        if (row.ini) dir.write("row" + std::to_string(i) + ".ini", row.ini);
        for (const Write& w : row.writes) EXPECT_EQ(writeProfileString(w.section, w.key, w.text, file.c_str()), w.ok);

        std::string buffer(256, '#');
        uint32_t count = getProfileString(row.section, row.key, row.defaultText, buffer.data(), row.size, file.c_str());
        EXPECT_EQ(count, row.count);
        EXPECT_EQ(buffer.substr(0, row.expected.size()), row.expected);
        EXPECT_EQ(buffer.substr(row.size), std::string(256 - row.size, '#')) << "wrote past the buffer";
    }
}

// The file after writes, one entry per non-blank line with white space taken out: both backends
// keep every other line in its order (wine also tidies blanks, which this view ignores).
std::vector<std::string> tidyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text + "\n") {
        if (c == '\n' || c == '\r') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else if (c != ' ' && c != '\t') {
            line += c;
        }
    }
    return lines;
}

TEST_F(ProfileTable, WritesKeepOtherLinesInOrder) {
    const std::string original = "; head\r\n[A]\r\n  x = 1  \r\n; mid\r\n  y = 2  \r\n\r\n[B]\r\nz=3\r\n";
    std::string file = dir.write("keep.ini", original);
    ASSERT_TRUE(writeProfileString("a", "X", "new", file.c_str()));
    ASSERT_TRUE(writeProfileString("A", "w", "add", file.c_str()));
    ASSERT_TRUE(writeProfileString("C", "c", "3", file.c_str()));
    std::vector<std::string> expected = {";head", "[A]", "x=new", ";mid", "y=2", "w=add", "[B]", "z=3", "[C]", "c=3"};
    EXPECT_EQ(tidyLines(TempDir::read(file)), expected);
#ifndef _WIN32
    // Here untouched lines keep their bytes; new lines take the file's line ending.
    EXPECT_EQ(TempDir::read(file),
              "; head\r\n[A]\r\nx=new\r\n; mid\r\n  y = 2  \r\nw=add\r\n\r\n[B]\r\nz=3\r\n[C]\r\nc=3\r\n");
#endif
}

#ifndef _WIN32
// The file's own line ending (the first one in it) for new lines; every other line byte for byte.
TEST_F(ProfileTable, NewLinesTakeTheFilesLineEnding) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
    } cases[] = {
        {"LF", "[A]\nx=1\n", "[A]\nx=1\nw=2\n[C]\nc=3\n"},
        {"CRLF", "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\nw=2\r\n[C]\r\nc=3\r\n"},
        {"CR", "[A]\rx=1\r", "[A]\rx=1\rw=2\r[C]\rc=3\r"},
        {"CRLF, last line without one", "[A]\r\nx=1", "[A]\r\nx=1\r\nw=2\r\n[C]\r\nc=3\r\n"},
        {"mixed: the first one counts", "[A]\r\nx=1\n\n", "[A]\r\nx=1\nw=2\r\n\n[C]\r\nc=3\r\n"},
        {"none: LF", "", "[A]\nw=2\n[C]\nc=3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = dir.write("ending.ini", c.before);
        ASSERT_TRUE(writeProfileString("A", "w", "2", file.c_str()));
        ASSERT_TRUE(writeProfileString("C", "c", "3", file.c_str()));
        EXPECT_EQ(TempDir::read(file), c.after);
    }
}
#endif

// Many writes in one pass give the file that one write per key gives, on each backend.
TEST_F(ProfileTable, WritesInOnePassGiveWhatWritesOneByOneGive) {
    const std::vector<rbr::platform::ProfileWrite> writes = {
        {"PACENOTES", "count", "3"}, {"P0", "type", "21"},  {"P0", "distance", "0"},   {"P0", "flag", "0"},
        {"P1", "type", "7"},          {"p1", "Distance", "12.5"}, {"P1", "flag", "256"}, {"P2", "type", "4294905839"},
        {"P2", "distance", "1e+06"},  {"P2", "flag", "0"},    {"PACENOTES", "count", "4"},
    };
    const char* const files[] = {
        nullptr,
        "",
        "[PACENOTES]\ncount=9\n[P1]\ntype=1\ndistance=5\nflag=0\n[P7]\ntype=2\n",
        "; notes\r\n[Other]\r\n  a = 1  \r\n; c\r\n\r\n[P0]\r\nflag=1\r\n\r\n[P2]\r\nold\r\nend",
    };
    for (const char* before : files) {
        SCOPED_TRACE(before ? before : "no file");
        std::string one = dir.path("one.ini"), batch = dir.path("batch.ini");
        std::filesystem::remove(one);
        std::filesystem::remove(batch);
        if (before) {
            dir.write("one.ini", before);
            dir.write("batch.ini", before);
        }
        for (const auto& w : writes) ASSERT_TRUE(writeProfileString(w.section.c_str(), w.key.c_str(), w.text.c_str(), one.c_str()));
        ASSERT_TRUE(rbr::platform::writeProfileStrings(writes, batch.c_str()));
        EXPECT_EQ(TempDir::read(batch), TempDir::read(one));
    }
    EXPECT_FALSE(rbr::platform::writeProfileStrings(writes, dir.path("missing/x.ini").c_str()));
}

// A BTB file or a setting file by a name beyond ASCII: made, written in one pass and key by key, and
// read back under that very name (on Windows a code page cannot spell most of these names).
TEST_F(ProfileTable, FilesNamedInAnyScriptAreWrittenAndReadByTheirName) {
    const char* const names[] = {
        "caf\xC3\xA9", "Stra\xC3\x9F" "e", "\xD0\x96\xD1\x83\xD0\xBA", "\xE6\x97\xA5\xE6\x9C\xAC",
        "\xF0\x9F\x9A\x97 stage",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string file = dir.path(std::string(name) + ".ini");
        ASSERT_TRUE(writeProfileString("PACENOTES", "count", "2", file.c_str()));
        ASSERT_TRUE(rbr::platform::writeProfileStrings({{"P0", "type", "21"}, {"P1", "type", "7"}}, file.c_str()));
        char buffer[32];
        EXPECT_EQ(getProfileString("PACENOTES", "count", "0", buffer, sizeof buffer, file.c_str()), 1u);
        EXPECT_STREQ(buffer, "2");
        getProfileString("P1", "type", "0", buffer, sizeof buffer, file.c_str());
        EXPECT_STREQ(buffer, "7");

        // One file, by exactly that name.
        rbr::platform::FindEntry entry;
        int error = 0;
        rbr::platform::FindSearch* search = rbr::platform::findFirst(file.c_str(), entry, error);
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(entry.name, std::string(name) + ".ini");
        rbr::platform::findClose(search);
    }
}

TEST_F(ProfileTable, WriteFailsWhereNoFileCanBeMade) {
    EXPECT_FALSE(writeProfileString("S", "k", "v", dir.path("missing/x.ini").c_str()));
    EXPECT_FALSE(writeProfileString("S", "k", "v", dir.path().c_str()));  // a folder
}

#ifndef _WIN32
// Wine drops one character more when a quoted value fills the buffer exactly; the posix backend
// keeps the documented count.
TEST_F(ProfileTable, QuotedValueFillingTheBuffer) {
    std::string file = dir.write("quoted.ini", "[S]\nk=\"abc\"\n");
    char buffer[4];
    EXPECT_EQ(getProfileString("S", "k", "", buffer, sizeof buffer, file.c_str()), 3u);
    EXPECT_STREQ(buffer, "abc");
}
#endif

std::string readValue(const std::string& file, const char* key = "k") {
    char buffer[64];
    getProfileString("S", key, "none", buffer, sizeof buffer, file.c_str());
    return buffer;
}

// Every read sees the file as it is now, however quickly it changes and whatever its time stamp.
TEST_F(ProfileTable, ReadsSeeEveryChange) {
    std::string file = dir.write("live.ini", "[S]\nk=1\n");
    EXPECT_EQ(readValue(file), "1");

    // Same size, within one step of a coarse file-system clock: the time stamp does not move.
    auto stamp = std::filesystem::last_write_time(file);
    dir.write("live.ini", "[S]\nk=2\n");
    std::filesystem::last_write_time(file, stamp);
    EXPECT_EQ(readValue(file), "2");

    // A file last changed long ago, then changed again.
    auto old = std::filesystem::last_write_time(file) - std::chrono::hours(1);
    std::filesystem::last_write_time(file, old);
    EXPECT_EQ(readValue(file), "2");
    EXPECT_EQ(readValue(file), "2");
    dir.write("live.ini", "[S]\nk=3\n");
    EXPECT_EQ(readValue(file), "3");

    // Our own write, then a file put in its place.
    ASSERT_TRUE(writeProfileString("S", "k", "4", file.c_str()));
    EXPECT_EQ(readValue(file), "4");
    std::string other = dir.write("other.ini", "[S]\nk=5\n");
    std::filesystem::rename(other, file);
    EXPECT_EQ(readValue(file), "5");

    std::filesystem::remove(file);
    EXPECT_EQ(readValue(file), "none");
}

}  // namespace
