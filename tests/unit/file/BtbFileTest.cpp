/*
 * Exercises the ini export and import of pace notes. BtbFile writes a [PACENOTES] section holding
 * the count, then one section per record from P0 upward with type, distance and flag, and it reads
 * these back either as plain records or merged into the stage's list that StageHost holds. Each
 * test runs in a temporary game folder whose language file supplies the message texts, so errors
 * are compared as plain strings together with their origin. Writes are checked key by key and, in
 * one test, byte for byte against writing each key separately. Reads are checked for which records
 * survive, their order, and that a refused file leaves the stage list as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "FileTestSupport.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "editor/file/BtbFile.h"
#include "pacenotes/PaceNoteList.h"

using namespace filetest;
using rbr::pacenotes::PaceNoteList;
using rbr::pacenotes::file::BtbFile;
namespace ini = rbr::ini;

namespace {

// SetUp writes the language strings that the errors are built from. file is the path of notes.ini,
// which does not exist until a test writes it.
class BtbFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.writeLanguage("strings.ini", "[STRINGS]\nWriteIniFailed=Cannot write the ini file\nNoPaceNotes=No pace notes\n"
                                          "BtbTooManyNotes=Too many notes\n");
        file = game.file("notes.ini");
    }
    // The "<missing>" default tells an absent key apart from an empty one.
    std::string key(const std::string& section, const std::string& name) {
        return ini::readText(file, section, name, "<missing>");
    }
    void writeIni(const std::string& text) { game.write("notes.ini", text); }

    testsupport::TempGameFolder game;
    StageHost host;
    std::string file;
};

TEST_F(BtbFileTest, WritesOneSectionPerRecordAndReadsThemBack) {
    // Traced: 4079 with value -1 packs as 0xFFFF0FEF = 4294905839, and the flag mask 0x7FFFFDFF
    // clears bit 31 and 0x200, leaving 0x400 = 1024.
    const std::vector<PaceNoteRecord> records = {
        note(21, 0.0f),
        note(4079, 12.5f, 0x80000200u | 0x400, -1),     // SOUND_INDEX -1; run-time marks set
        note(3, 1234.5f, 0x4000u | (103u << 19) | 0x8000u),
    };
    BtbFile(file).write(records);

    EXPECT_EQ(key("PACENOTES", "count"), "3");
    EXPECT_EQ(key("P1", "type"), "4294905839");
    EXPECT_EQ(key("P1", "distance"), "12.5");
    EXPECT_EQ(key("P1", "flag"), "1024");
    // None of the bits 0x4000, 103 << 19 and 0x8000 fall under the mask, so this flag is written
    // unchanged.
    EXPECT_EQ(key("P2", "flag"), std::to_string(0x4000u | (103u << 19) | 0x8000u));
    EXPECT_EQ(key("P2", "distance"), "1234.5");
    // Three records fill P0 to P2, so P3 must not exist.
    EXPECT_EQ(key("P3", "type"), "<missing>");

    // readRecords returns the records and a dropped count without touching the stage; value comes
    // back as -1 from the upper half of type.
    const auto read = BtbFile(file).readRecords();
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.dropped, 0u);
    EXPECT_EQ(read.records[1].type, 4079);
    EXPECT_EQ(read.records[1].value, -1);
    EXPECT_EQ(read.records[1].flags, 0x400u);
    EXPECT_EQ(read.records[2].flags, records[2].flags);
    EXPECT_EQ(read.records[2].location, 1234.5f);
}

TEST_F(BtbFileTest, WritesTheStagesListAndRefusesAnEmptyOneBeforeTouchingTheFile) {
    // write() without records takes the stage's list from the host.
    host.setList({note(21, 0.0f), note(7, 40.0f)});
    BtbFile(file).write();
    EXPECT_EQ(key("PACENOTES", "count"), "2");
    EXPECT_EQ(key("P1", "type"), "7");

    const std::string other = game.file("other.ini");
    // Both an empty list and no stage at all must throw before other.ini is created; the origin
    // names the ExportFile base, not BtbFile.
    for (bool stage : {true, false}) {
        SCOPED_TRACE(stage ? "empty list" : "no stage");
        host.setList({});
        if (!stage) host.removeStage();
        try {
            BtbFile(other).write();
            FAIL() << "no exception";
        } catch (const rbr::Exception& e) {
            EXPECT_EQ(e.message(), "No pace notes");
            EXPECT_EQ(e.origin(), "rbr::pacenotes::file::ExportFile::write()");
        }
        EXPECT_FALSE(std::filesystem::exists(other));
    }
}

TEST_F(BtbFileTest, AFailedWriteRaisesWithTheWriteAsOrigin) {
    // The missing folders make the ini write fail, which surfaces with BtbFile::write() as its
    // origin.
    const std::string unwritable = game.file("no/such/folder/notes.ini");
    try {
        BtbFile(unwritable).write(std::vector<PaceNoteRecord>{note(3, 1.0f)});
        FAIL() << "no exception";
    } catch (const rbr::Exception& e) {
        EXPECT_EQ(e.message(), "Cannot write the ini file");
        EXPECT_EQ(e.origin(), "rbr::pacenotes::file::BtbFile::write()");
    }
}

// A list whose section names the reader could not list in its largest buffer (2 GiB) is refused before
// the file is touched: from its count alone, so no record past the first is ever read here.
TEST_F(BtbFileTest, AListTooLargeForTheFileIsRefusedBeforeTheFileIsTouched) {
    writeIni("[PACENOTES]\ncount=1\n");
    const PaceNoteRecord one = note(3, 1.0f);
    // 205,326,796 is the first count whose "P0" ... names pass 2 GiB.
    for (size_t count : {size_t(205'326'796), size_t(1'000'000'000), SIZE_MAX / 3 + 1, SIZE_MAX}) {
        try {
            // The span claims count records behind a single one, so reading past the first would
            // leave the object. SIZE_MAX / 3 + 1 is the first count whose product with 3 passes
            // SIZE_MAX.
            BtbFile(file).write(rbr::pacenotes::file::RecordSpan(&one, count));
            FAIL() << count << ": no exception";
        } catch (const rbr::Exception& e) {
            EXPECT_EQ(e.message(), "Too many notes") << count;
            EXPECT_EQ(e.origin(), "rbr::pacenotes::file::BtbFile::write()");
        }
        // The file must keep its exact earlier text.
        EXPECT_EQ(game.read("notes.ini"), "[PACENOTES]\ncount=1\n") << count;
    }
}

TEST_F(BtbFileTest, ReadingKeepsTheStagesMarkersAndSortsTheRest) {
    writeIni("[PACENOTES]\ncount=4\n"
             "[P0]\ntype=21\ndistance=5\nflag=0\n"        // the file's START is dropped
             "[P1]\ntype=8\ndistance=300\nflag=1024\n"
             "[P2]\ntype=3\ndistance=120.25\nflag=0\n"
             "[P3]\ntype=22\ndistance=999\nflag=0\n");   // and so is its FINISH
    host.setList({note(21, 0.0f), note(23, 200.0f), note(22, 500.0f), note(5, 50.0f)});

    const auto result = BtbFile(file).read();
    EXPECT_TRUE(result.applied);
    const auto list = host.list();
    std::vector<std::pair<uint16_t, float>> got;
    for (const auto& r : list) got.emplace_back(r.type, r.location);
    EXPECT_EQ(got, (std::vector<std::pair<uint16_t, float>>{{21, 0.0f}, {3, 120.25f}, {23, 200.0f}, {8, 300.0f}, {22, 500.0f}}));
}

// The export writes the file once; the bytes are those one write per key gives, also over a file
// that is there already (its other sections and lines stay, its old records are overwritten).
TEST_F(BtbFileTest, OneWriteGivesTheFileThatAWritePerKeyGives) {
    // Flag 0x80000300 is written as 0x100, and note 4079 with value -1 as the packed 4294905839;
    // 1e6 checks float formatting.
    const std::vector<PaceNoteRecord> records = {note(21, 0.0f), note(3, 12.25f, 0x80000300u), note(4079, 1e6f, 0, -1)};
    // The existing file has CRLF line ends, a comment, a foreign section, an old P1 and a P8
    // beyond the new count; the per-key writes keep or overwrite these, and the single write must
    // match that.
    const char* const before[] = {nullptr, "[PACENOTES]\r\ncount=9\r\n; mine\r\n[Mine]\r\nx = 1\r\n[P1]\r\ntype=5\r\n[P8]\r\nflag=1"};
    for (const char* text : before) {
        SCOPED_TRACE(text ? "existing file" : "new file");
        const std::string perKey = game.file("per-key.ini"), once = game.file("once.ini");
        std::filesystem::remove(perKey);
        std::filesystem::remove(once);
        if (text) {
            game.write("per-key.ini", text);
            game.write("once.ini", text);
        }
        // The reference file: the count, then each record's three keys written one by one with the
        // packing and mask traced above.
        ini::writeText(perKey, "PACENOTES", "count", "3");
        for (size_t i = 0; i < records.size(); ++i) {
            const PaceNoteRecord& r = records[i];
            const std::string section = "P" + std::to_string(i);
            ini::writeText(perKey, section, "type", std::to_string(uint32_t(r.type) | uint32_t(uint16_t(r.value)) << 16));
            ini::writeText(perKey, section, "distance", ini::formatFloat(r.location));
            ini::writeText(perKey, section, "flag", std::to_string(r.flags & 0x7FFFFDFFu));
        }
        BtbFile(once).write(records);
        // The whole file must be equal byte for byte.
        EXPECT_EQ(readText(once), readText(perKey));
    }
}

// A file that gives no note but markers would leave the stage its markers alone: it is refused, with
// what happened, and the stage's list stays as it was.
TEST_F(BtbFileTest, AFileWithoutNotesIsRefusedAndChangesNothing) {
    // Messages come from these strings; for a missing file the file name is followed by the
    // ReadBtbNotFound text.
    game.writeLanguage("strings.ini", "[STRINGS]\nReadBtbNoNotes=No notes in the file\n"
                                      "ReadBtbNoDistance=No note has a distance\nReadBtbNotFound=was not found\n");
    const std::vector<PaceNoteRecord> stage = {note(21, 0.0f), note(5, 50.0f), note(22, 500.0f)};
    struct Case {
        const char* text;  // null: no file
        const char* message;
    } cases[] = {
        {"", "No notes in the file"},
        {"[P0]\ntype=3\ndistance=10\nflag=0\n", "No notes in the file"},
        {"[PACENOTES]\n[P0]\ntype=3\ndistance=10\nflag=0\n", "No notes in the file"},
        {"[PACENOTES]\ncount=0\n[P0]\ntype=3\ndistance=10\nflag=0\n", "No notes in the file"},
        {"[PACENOTES]\ncount=2\n[P0]\ntype=21\ndistance=0\nflag=0\n[P1]\ntype=24\ndistance=900\nflag=0\n",
         "No notes in the file"},
        {"[PACENOTES]\ncount=2\n[P0]\ntype=22\ndistance=5\nflag=0\n[P1]\ntype=3\ndistance=inf\nflag=0\n",
         "No note has a distance"},
        {"[PACENOTES]\ncount=2\n[P0]\ntype=7\ndistance=nan\nflag=0\n[P1]\ntype=3\ndistance=inf\nflag=0\n",
         "No note has a distance"},
        {nullptr, "notes.ini was not found"},
    };
    // No PACENOTES section, no count and count 0 give no record at all; 21 and 24 are markers
    // only; in the two distance cases every non-marker loses its record to a non-finite distance,
    // so that is reported instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        std::filesystem::remove(file);
        if (c.text) writeIni(c.text);
        host.setList(stage);
        try {
            BtbFile(file).read();
            FAIL() << "no exception";
        } catch (const rbr::Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        const auto list = host.list();
        ASSERT_EQ(list.size(), stage.size());
        // Equal locations show the stage list was not replaced.
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].location, stage[i].location);
    }
}

// The list of section names that the ini functions give is cut at 1 MiB, which a file of some 140,000
// notes passes; here other sections with long names take that room, so the records behind them are
// the ones past the cut. Every record the count names is read all the same.
TEST_F(BtbFileTest, RecordsPastAMegabyteOfSectionNamesAreRead) {
    // Each long name takes about 1,004 bytes with its null, so the list passes 1,048,576 bytes
    // after roughly 1045 names, and every PACENOTES and P section lies past the cut.
    constexpr size_t kNotes = 3000;
    std::string text;
    const std::string longName(1000, 'x');
    for (int i = 0; i < 1100; ++i) text += "[" + longName + std::to_string(i) + "]\nkey=1\n";
    text += "[PACENOTES]\ncount=" + std::to_string(kNotes) + "\n";
    for (size_t i = 0; i < kNotes; ++i)
        text += "[P" + std::to_string(i) + "]\ntype=" + std::to_string(3 + i % 7) + "\ndistance=" + std::to_string(i) +
                "\nflag=0\n";
    writeIni(text);
    // These two checks confirm that listSections itself is cut, so the test keeps exercising the
    // cut.
    ASSERT_GT(ini::listSections(file).size(), 1000u);
    ASSERT_LT(ini::listSections(file).size(), 1100u) << "the list of section names is no longer cut";
    // The whole list, or none when it passes the largest buffer allowed: never a list cut short.
    ASSERT_TRUE(ini::listAllSections(file));
    // 1100 long names, PACENOTES, and 3000 note sections.
    EXPECT_EQ(ini::listAllSections(file)->size(), 1100u + 1 + kNotes);
    // The second argument caps the buffer; at kListBufferSize the names do not fit, and the call
    // gives no list at all.
    EXPECT_FALSE(ini::listAllSections(file, uint32_t(ini::kListBufferSize)));
    const auto records = BtbFile(file).readRecords().records;
    ASSERT_EQ(records.size(), kNotes);
    EXPECT_EQ(records.back().location, float(kNotes - 1));
    // 2999 % 7 is 3, so the last record has type 6 at distance 2999.
    EXPECT_EQ(records.back().type, 3 + (kNotes - 1) % 7);
}

TEST_F(BtbFileTest, ReadingChangesNothingWithoutAListToReplace) {
    // Without a list, or without a stage, nothing is applied, yet the records are still returned.
    writeIni("[PACENOTES]\ncount=1\n[P0]\ntype=3\ndistance=10\nflag=0\n");
    host.setList({});
    EXPECT_FALSE(BtbFile(file).read().applied);
    EXPECT_TRUE(host.list().empty());
    host.removeStage();
    const auto result = BtbFile(file).read();
    EXPECT_FALSE(result.applied);
    EXPECT_EQ(result.records.size(), 1u);
}

// Each type equals its row index, so each case is found by type. "abc" and "" parse as 0 and are
// kept. The NaN and infinity spellings, 1e39 (beyond float range) and 1e400 (beyond double) are
// dropped: eight in all.
TEST_F(BtbFileTest, DistancesThatAreNotFiniteNumbersAreDroppedAndCounted) {
    struct Case {
        const char* distance;
        bool kept;
        float location;
    } cases[] = {
        {"12.5", true, 12.5f}, {"1e-05", true, 1e-05f}, {"abc", true, 0.0f}, {"", true, 0.0f},
        {"nan", false, 0}, {"-NaN", false, 0}, {"inf", false, 0}, {"-infinity", false, 0},
        {"1.#INF", false, 0}, {"-1.#IND", false, 0}, {"1e39", false, 0}, {"1e400", false, 0},
    };
    std::string text = "[PACENOTES]\ncount=" + std::to_string(std::size(cases)) + "\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "[P" + std::to_string(i) + "]\ntype=" + std::to_string(i) + "\ndistance=" + cases[i].distance +
                "\nflag=0\n";
    writeIni(text);

    const auto result = BtbFile(file).readRecords();
    size_t kept = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].distance);
        const auto found = std::find_if(result.records.begin(), result.records.end(),
                                        [&](const PaceNoteRecord& r) { return r.type == i; });
        EXPECT_EQ(found != result.records.end(), cases[i].kept);
        if (found == result.records.end()) continue;
        ++kept;
        EXPECT_EQ(found->location, cases[i].location);
    }
    EXPECT_EQ(result.dropped, std::size(cases) - kept);
    for (const auto& r : result.records) EXPECT_TRUE(std::isfinite(r.location));
}

TEST_F(BtbFileTest, ReadsNoFurtherThanTheSectionsThatExist) {
    // After the count come P0, P1, a lowercase p2, P05, P and Px. Count 4000000000 yields only
    // types 0, 1 and 2, so p2 is read as P2 and reading stops at the sections that exist. P05, P
    // and Px never match an index, and without a numeric count nothing is read.
    struct Case {
        const char* what;
        const char* count;
        std::vector<uint16_t> types;
    } cases[] = {
        {"a count far beyond the sections", "4000000000", {0, 1, 2}},
        {"a count below them", "2", {0, 1}},
        {"no count", "", {}},
        {"a count that is no number", "many", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(std::string("[PACENOTES]\ncount=") + c.count +
                 "\n[P0]\ntype=0\ndistance=1\n[P1]\ntype=1\ndistance=2\n[p2]\ntype=2\ndistance=3\n"
                 "[P05]\ntype=5\ndistance=5\n[P]\ntype=9\n[Px]\ntype=9\n");
        std::vector<uint16_t> types;
        for (const auto& r : BtbFile(file).readRecords().records) types.push_back(r.type);
        EXPECT_EQ(types, c.types);
    }
}

TEST_F(BtbFileTest, AMissingSectionBelowTheCountIsSkipped) {
    // With count 3, P1 is absent, yet P2 is still read after the gap.
    writeIni("[PACENOTES]\ncount=3\n[P0]\ntype=4\ndistance=1\n[P2]\ntype=6\ndistance=3\n");
    const auto records = BtbFile(file).readRecords().records;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, 4);
    EXPECT_EQ(records[1].type, 6);
}

TEST(BtbMerge, KeepsTheListsMarkersAndAddsTheReadNotes) {
    // Traced: the read 23 is dropped as a marker, and the list's 3 gives way to the read notes.
    // Sorting by distance puts 2 (at 1) first, while 7 and 6, both at 50, keep their read order.
    const auto merged = PaceNoteList::withNotesReplaced({note(21, 0.0f), note(3, 10.0f), note(22, 90.0f)},
                                                        {note(23, 5.0f), note(7, 50.0f), note(6, 50.0f), note(2, 1.0f)});
    std::vector<uint16_t> types;
    for (const auto& r : merged) types.push_back(r.type);
    EXPECT_EQ(types, (std::vector<uint16_t>{21, 2, 7, 6, 22}));
}

}  // namespace
