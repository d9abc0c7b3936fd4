/*
 * Tests how TsvFile exports pace notes as tab-separated text: a header of translated column
 * titles, then one line per record with its location, identifier, names, modifier, settings,
 * sample and definition columns. SetUp writes the language files, builds one extended definition,
 * LEFT3 with id 103, whose package holds only one of its two sample files, and installs the store
 * as the global definition lookup, which TearDown removes again. Each test fills the fake host's
 * current stage, calls write(), then reads the file back and splits it into lines and tab fields.
 * An empty list or a path that cannot be opened must raise rbr::Exception carrying the translated
 * message.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "FileTestSupport.h"
#include "core/Exception.h"
#include "core/LanguageStrings.h"
#include "editor/file/TsvFile.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/SoundPackage.h"

using namespace filetest;
using rbr::pacenotes::file::TsvFile;

namespace {

// Splits at newlines with getline, so a final newline adds no empty entry: a header and seven
// records give 8 entries.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Every written line ends with a tab, so the piece after the last tab is an empty field: the 19
// header titles give 20 fields.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));  // after the closing tab: empty
    return out;
}

class TsvFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These keys supply the header titles and messages; for example Location=Where makes the
        // first title "Where", and SampleMissing gives the word used for a sample whose file is
        // absent.
        game.writeLanguage("strings.ini",
                           "[STRINGS]\nLocation=Where\nModifier=Mod\nNoLink=No link\nSticky=Sticky\n"
                           "CalloutValue=Value\nCategory=Group\nTranslation=Text\nNoPaceNotes=No pace notes\n"
                           "OpenFileFailed=Cannot open the file\nSampleMissing=missing\n");
        game.writeLanguage("packages/strings.ini",
                           "[STRINGS]\nSOUND_INDEX=Sample index\nLONG=long\nMEDIUMLEFT=medium left\n");
        game.writeLanguage("pacenotes/modern/scale.ini", "[STRINGS]\nLEFT3=three left\nthreeTight=three tight\nSCALE=Scale\n");
        // Sample entries take the form label::file; only the threeTight label has a text in
        // scale.ini, so threeLeft is shown as it stands.
        auto left3 = std::make_shared<rbr::pacenotes::config::PaceNoteDefinition>("LEFT3", 103);
        left3->category = "SCALE";
        left3->standard = "MEDIUMLEFT";
        left3->files = {"threeLeft::l3.ogg", "threeTight::l3t.ogg"};
        left3->source = rbr::configFolder() + "pacenotes\\modern\\scale.ini";
        // The package has the tight one's file only.
        game.write("Plugins/Korvane/sounds/english/male/tovik/l3t.ogg", "S:l3t");
        // Called after only l3t.ogg was written, which is why sample 0 (l3.ogg) is later reported
        // missing while sample 1 is not.
        rbr::pacenotes::loadSamples(*left3);
        store.add({left3});
        // Installed so the writer can resolve id 103 to LEFT3; TearDown resets it to nullptr
        // before the store member it points to is destroyed.
        rbr::pacenotes::setDefinitionLookup(&store);
        file = game.file("notes.tsv");
    }
    void TearDown() override { rbr::pacenotes::setDefinitionLookup(nullptr); }

    testsupport::TempGameFolder game;
    StageHost host;
    rbr::pacenotes::DefinitionStore store;
    std::filesystem::path file;
};

TEST_F(TsvFileTest, HeaderAndOneLinePerRecord) {
    // In the expected line this shows as 103 in the Id column, 1024 (LONG) in the modifier column
    // and sample 1, the file l3t.ogg.
    const uint32_t left3 = 0x4000u | (103u << 19) | 0x8u | (1u << 16) | 0x400u;  // sample 1, LONG
    host.setList({
        note(3, 120.5f, left3),
        note(22, 500.0f),
        note(3, 130.0f, 0x8u | (2u << 16)),  // a sample but no definition
        note(4085, 10.0f, 0x100u, 150),      // CALLOUT_TIME 1.5, sticky
        note(4079, 11.0f, 0, -1),            // SOUND_INDEX -1
        note(4095, 0.00001f, 0, int16_t('R' | 'b' << 8)),
        note(4094, 0.00002f, 0, int16_t('i')),
    });
    TsvFile(file.string()).write();
    const auto got = lines(readText(file));
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0],
              "Where\tId\tName\tText\tMod\tName\tText\tNo link/Sticky\tValue\tSample index\tSOUND_FILE\tName\tText\t"
              "STANDARD_CALL\tText\tPACENOTES_FILE\tRANGES_FILE\tGroup\tText\t");
    // LEFT3 has no link, setting or index, so those columns stay empty; the texts come from
    // scale.ini and packages/strings.ini.
    EXPECT_EQ(got[1], "120.5\t103\tLEFT3\tthree left\t1024\tLONG\tlong\t\t\t\tl3t.ogg\tthreeTight\tthree tight\t"
                      "MEDIUMLEFT\tmedium left\t\t\tSCALE\tScale\t");
    EXPECT_EQ(got[2], "500\t22\tFINISH\tFINISH\t0\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t");

    // Id 3 without a definition is named MEDIUMLEFT and gets no sample file, label or text,
    // although its flags name sample 2.
    const auto noDefinition = fields(got[3]);
    ASSERT_EQ(noDefinition.size(), 20u);
    EXPECT_EQ(noDefinition[2], "MEDIUMLEFT");
    EXPECT_EQ(noDefinition[10] + noDefinition[11] + noDefinition[12], "");
    // The 0x100 flag shows as 1 in the link/sticky column and the value 150 as 1.5 in the value
    // column, leaving the sample index empty.
    const auto setting = fields(got[4]);
    EXPECT_EQ(setting[7], "1");
    EXPECT_EQ(setting[8], "1.5");
    EXPECT_EQ(setting[9], "");
    EXPECT_EQ(fields(got[5])[9], "-1");
    // 'R' sits in the low byte and 'b' in the high byte and both are read back as "Rb"; the next
    // record's single 'i' goes to the RANGES_FILE column instead.
    EXPECT_EQ(fields(got[6])[15], "Rb");
    EXPECT_EQ(fields(got[6])[16], "");
    EXPECT_EQ(fields(got[7])[16], "i");
}

// The text column says what the editor says: the sample whose file is not in the package is missing.
TEST_F(TsvFileTest, ASampleWhoseFileIsMissingIsSaidToBe) {
    const uint32_t left3 = 0x4000u | (103u << 19) | 0x8u;  // sample 0
    host.setList({note(3, 120.5f, left3)});
    TsvFile(file.string()).write();
    const auto got = lines(readText(file));
    ASSERT_EQ(got.size(), 2u);
    const auto line = fields(got[1]);
    EXPECT_EQ(line[10], "l3.ogg");
    EXPECT_EQ(line[11], "threeLeft");
    EXPECT_EQ(line[12], "threeLeft (missing)");
}

// write(records) without a current stage must produce the same bytes as write() of the stage's own
// list.
TEST_F(TsvFileTest, APlainListIsWrittenLikeTheStagesList) {
    const std::vector<PaceNoteRecord> records = {note(21, 0.0f), note(7, 42.0f)};
    host.setList(records);
    TsvFile(file.string()).write();
    const std::string fromStage = readText(file);
    host.removeStage();
    TsvFile(file.string()).write(records);
    EXPECT_EQ(readText(file), fromStage);
}

TEST_F(TsvFileTest, WithoutPaceNotesTheFileIsCreatedEmptyAndTheErrorRaised) {
    host.setList({});
    try {
        TsvFile(file.string()).write();
        FAIL() << "no exception";
    } catch (const rbr::Exception& e) {
        EXPECT_EQ(e.message(), "No pace notes");
    }
    // The file is opened before the empty list is detected, so it is left behind with no content.
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(readText(file), "");
}

TEST_F(TsvFileTest, AFileThatCannotBeOpenedRaises) {
    host.setList({note(7, 42.0f)});
    // A folder at the file's path makes opening fail; the exception also names the writer method
    // as its origin.
    std::filesystem::create_directories(file);  // a folder where the file should be
    try {
        TsvFile(file.string()).write();
        FAIL() << "no exception";
    } catch (const rbr::Exception& e) {
        EXPECT_EQ(e.message(), "Cannot open the file");
        EXPECT_EQ(e.origin(), "rbr::pacenotes::file::TsvFile::write()");
    }
}

}  // namespace
