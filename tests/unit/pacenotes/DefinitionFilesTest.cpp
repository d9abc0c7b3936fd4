/*
 * Tests how DefinitionFiles reads a chosen definition file into shared definitions: the chosen
 * file's PACKAGE sections name package files, their CATEGORY sections name definition files, and
 * those hold PACENOTE or RANGE sections. The reader uppercases names and values, skips sections
 * and values it cannot use, reports missing nested files through the installed MessageReporter,
 * and caches each file it reads, so one file reached twice yields the same definition object.
 * DefinitionStore then registers the definitions in the global identifier, modifier and number
 * tables until clear() restores the built-in ones. Each test writes its files into a fresh
 * temporary game folder and captures the messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../support/TempGameFolder.h"
#include "core/LanguageStrings.h"
#include "core/MessageReporter.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteNumbers.h"
#include "pacenotes/PaceNoteRecord.h"
#include "pacenotes/config/DefinitionFiles.h"
#include "pacenotes/config/DefinitionIniReader.h"

using namespace rbr::pacenotes;
using rbr::pacenotes::config::DefinitionFiles;
using rbr::MessageReporter;
using rbr::setMessageReporter;
using rbr::pacenotes::config::PaceNoteDefinitionPtr;
using rbr::pacenotes::config::PaceNoteDefinitions;

namespace {

// Keeps title and text apart so tests can check each of them.
struct CapturedMessages : MessageReporter {
    std::vector<std::pair<std::string, std::string>> shown;
    void show(const std::string& title, const std::string& text) override { shown.emplace_back(title, text); }
};

class DefinitionFilesTest : public ::testing::Test {
protected:
    void SetUp() override { setMessageReporter(&messages_); }
    void TearDown() override { setMessageReporter(nullptr); }

    // Appends to an empty list, so the result holds only what this one read produced.
    PaceNoteDefinitions read(uint32_t kind, const std::string& file) {
        PaceNoteDefinitions out;
        DefinitionFiles::instance().read(kind, file, out);
        return out;
    }
    static PaceNoteDefinitionPtr named(const PaceNoteDefinitions& defs, const std::string& name) {
        for (const auto& d : defs)
            if (d->name == name) return d;
        return nullptr;
    }
    static std::vector<std::string> names(const PaceNoteDefinitions& defs) {
        std::vector<std::string> result;
        for (const auto& d : defs) result.push_back(d->name);
        return result;
    }

    testsupport::TempGameFolder game_;
    CapturedMessages messages_;
};

// A section name splits at the first "::" into an uppercased kind and name; a missing separator, a
// single colon, or an empty side gives no result.
TEST(SectionNames, SplitAtTheFirstSeparator) {
    using rbr::pacenotes::config::splitSectionName;
    using Parts = std::optional<std::pair<std::string, std::string>>;
    struct Case {
        const char* section;
        Parts expected;
    } cases[] = {
        {"pacenote::hairpinleft", Parts({"PACENOTE", "HAIRPINLEFT"})},
        {"Range::40", Parts({"RANGE", "40"})},
        {"PACENOTE::A::B", Parts({"PACENOTE", "A::B"})},
        {"PACENOTE", std::nullopt},
        {"PACENOTE:X", std::nullopt},
        {"PACENOTE::", std::nullopt},
        {"::X", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(splitSectionName(c.section), c.expected) << c.section;
}

TEST_F(DefinitionFilesTest, ReadsPackagesCategoriesAndDefinitions) {
    // Every key starting with file is followed (file2, FileB), sound is ignored and an empty value
    // is skipped; the OTHER section is not a package, so ignored.ini is never read.
    game_.writeConfig("pacenotes/Set.ini",
                      "[PACKAGE::MAIN]\nfile=pkg\\main.ini\nsound=pkg\\ignored.ini\nfile2=\n"
                      "[package::more]\nFileB=pkg/more.ini\n[OTHER::X]\nfile=pkg\\ignored.ini\n");
    game_.writeConfig("pacenotes/pkg/main.ini", "[CATEGORY::Turns]\nfile=turns.ini\n");
    game_.writeConfig("pacenotes/pkg/more.ini", "[CATEGORY::HAZARDS]\nfile=sub\\hazards.ini\n");
    game_.writeConfig("pacenotes/pkg/ignored.ini", "[CATEGORY::NEVER]\nfile=turns.ini\n");
    // Sounds=3 declares three entries, but the empty Snd1 is dropped, which leaves two files.
    game_.writeConfig("pacenotes/pkg/turns.ini",
                      "[pacenote::hairpinleft]\nid=55\nlink=into\n"
                      "[PACENOTE::SQUARELEFT]\nid=300\nlink=Into\ntexture=sq_left\nstandard=90_left\ncolumn=2\n"
                      "Sounds=3\nSnd0=Calm::sq_left.wav\nSnd1=\nSnd2=sq_left_2.wav\n");
    game_.writeConfig("pacenotes/pkg/sub/hazards.ini",
                      "[PACENOTE::OVERJUMP]\nid=200\nstandard=nonsense\n[PACENOTE::CREST]\nid=201\nstandard=overcrest\n");

    PaceNoteDefinitions defs = read(ids::PacenotesFile, "Set.ini");
    EXPECT_TRUE(messages_.shown.empty());
    // Definitions come in file order, and names are uppercased whatever their case in the file.
    ASSERT_EQ(names(defs), (std::vector<std::string>{"HAIRPINLEFT", "SQUARELEFT", "OVERJUMP", "CREST"}));

    auto hairpin = defs[0];
    // HAIRPINLEFT is a built-in name, so its built-in identifier 0 replaces the file's 55.
    EXPECT_EQ(hairpin->id, 0u);  // the legacy name wins over the file's id
    EXPECT_EQ(hairpin->link, "INTO");
    EXPECT_EQ(hairpin->category, "TURNS");
    // A definition without a column gets -1.
    EXPECT_EQ(hairpin->column, -1);
    EXPECT_TRUE(hairpin->files.empty());

    auto square = defs[1];
    EXPECT_EQ(square->id, 300u);
    EXPECT_EQ(square->texture, "SQ_LEFT");
    EXPECT_EQ(square->standard, "90_LEFT");
    EXPECT_EQ(square->column, 2);
    EXPECT_EQ(square->files, (std::vector<std::string>{"Calm::sq_left.wav", "sq_left_2.wav"}));
    EXPECT_EQ(square->sampleLabel(0), "Calm");
    EXPECT_EQ(square->sampleFile(0), "sq_left.wav");
    EXPECT_EQ(square->sampleLabel(1), "sq_left_2.wav");
    // An index past the last file gives an empty label.
    EXPECT_EQ(square->sampleLabel(2), "");
    EXPECT_EQ(square->modifier, 0u);

    // A standard the host does not know is cleared rather than kept.
    EXPECT_EQ(defs[2]->standard, "");  // not a call the host knows
    EXPECT_EQ(defs[3]->standard, "OVERCREST");
    EXPECT_EQ(defs[3]->category, "HAZARDS");
    // The source records the definition file the entry came from, which later guides its
    // translations.
    EXPECT_NE(defs[3]->source.find("hazards.ini"), std::string::npos);
}

// An entry splits at the first "::" only when both sides are non-empty; otherwise label and file
// are both the whole entry.
TEST_F(DefinitionFilesTest, SampleEntryForms) {
    using rbr::pacenotes::config::PaceNoteDefinition;
    struct Case {
        const char* entry;
        const char* label;
        const char* file;
    } cases[] = {
        {"Calm::a.wav", "Calm", "a.wav"}, {"a.wav", "a.wav", "a.wav"}, {"::a.wav", "::a.wav", "::a.wav"},
        {"Calm::", "Calm::", "Calm::"},   {"A::b::c", "A", "b::c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaceNoteDefinition::labelOf(c.entry), c.label) << c.entry;
        EXPECT_EQ(PaceNoteDefinition::fileOf(c.entry), c.file) << c.entry;
    }
}

TEST_F(DefinitionFilesTest, BadSectionsAndValuesAreSkipped) {
    game_.writeConfig("pacenotes/Bad.ini", "[PACKAGE::P]\nfile=p.ini\n");
    game_.writeConfig("pacenotes/p.ini", "[CATEGORY::C]\nfile=c.ini\n");
    // Lines without "=" or without a key and a section with no closing bracket are ignored without
    // stopping the read.
    game_.writeConfig("pacenotes/c.ini",
                      "garbage line without equals\n=value without key\n[broken section\n"
                      "[PACENOTE]\nid=301\n[PACENOTE::]\nid=302\n[::NAME]\nid=303\n[RANGE::40]\nSounds=1\n"
                      "[PACENOTE::MYCALL]\nlink=into\n"
                      "[PACENOTE::NEGATIVE]\nid=-5\n"
                      "[PACENOTE::NOTANUMBER]\nid=abc\ncolumn=x\nSounds=many\nSnd0=a.wav\n"
                      "[PACENOTE::HUGE]\nid=99999999999999999999\n"
                      "[PACENOTE::MANYSOUNDS]\nid=310\nSounds=2000000000\nSnd0=first.wav\nSnd255=last.wav\n"
                      "Snd256=beyond.wav\n"
                      "[PACENOTE::MYFINISH]\nid=22\n");
    PaceNoteDefinitions defs = read(ids::PacenotesFile, "Bad.ini");
    // Skipped: sections without a usable name, a RANGE in a pace-notes file, MYCALL with no id,
    // and NEGATIVE with a negative id.
    EXPECT_EQ(names(defs), (std::vector<std::string>{"NOTANUMBER", "HUGE", "MANYSOUNDS", "MYFINISH"}));
    EXPECT_EQ(named(defs, "NOTANUMBER")->id, 0u);  // atoi of "abc"
    EXPECT_EQ(named(defs, "NOTANUMBER")->column, 0);
    EXPECT_TRUE(named(defs, "NOTANUMBER")->files.empty());
    // An id beyond the integer range is clamped to 2147483647.
    EXPECT_EQ(named(defs, "HUGE")->id, 2147483647u);  // clamped, not undefined
    // Only Snd0 to Snd255 are read, whatever the Sounds count says; Snd256 and the missing entries
    // between are dropped.
    EXPECT_EQ(named(defs, "MANYSOUNDS")->files, (std::vector<std::string>{"first.wav", "last.wav"}));

    // A reserved identifier is read, but names nothing and replaces no built-in name.
    DefinitionStore store;
    store.clear();
    store.add(defs);
    EXPECT_EQ(PaceNoteIds::instance().nameOf(ids::Finish), "FINISH");
    EXPECT_EQ(store.findDefinition(ids::Finish), nullptr);
    EXPECT_EQ(PaceNoteIds::instance().nameOf(310), "MANYSOUNDS");
    // An id of 4000 or less from the files renames the built-in name: NOTANUMBER's id 0 takes over
    // that name.
    EXPECT_EQ(PaceNoteIds::instance().nameOf(0), "NOTANUMBER");  // as the files say: ids up to 4000 rename
}

TEST_F(DefinitionFilesTest, MissingFilesAreReportedAndSkipped) {
    game_.writeLanguage("strings.ini", "[STRINGS]\nFileDontExist=File does not exist\n"
                                       "ReadDefinitionIniFile=Reading definitions\n");
    game_.writeConfig("pacenotes/Set.ini", "[PACKAGE::A]\nfile=missing.ini\nfile2=p.ini\n");
    game_.writeConfig("pacenotes/p.ini", "[CATEGORY::C]\nfile=gone.ini\nfile2=c.ini\n");
    game_.writeConfig("pacenotes/c.ini", "[PACENOTE::KINKLEFT]\nid=122\n");

    PaceNoteDefinitions defs = read(ids::PacenotesFile, "Set.ini");
    EXPECT_EQ(names(defs), (std::vector<std::string>{"KINKLEFT"}));
    // One report per missing nested file, titled with the reading message and giving the missing
    // file's name; the second names gone.ini within a longer text.
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[0].first, "Reading definitions");
    EXPECT_EQ(messages_.shown[0].second, "File does not exist: missing.ini");
    EXPECT_EQ(messages_.shown[1].second.rfind("File does not exist: ", 0), 0u);
    EXPECT_NE(messages_.shown[1].second.find("gone.ini"), std::string::npos);

    // The chosen file itself missing reads nothing and says nothing (the caller reports it).
    messages_.shown.clear();
    // A missing or empty chosen file reads nothing and reports nothing.
    EXPECT_TRUE(read(ids::PacenotesFile, "Nope.ini").empty());
    EXPECT_TRUE(read(ids::PacenotesFile, "").empty());
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DefinitionFilesTest, CategoryNamedTwiceIsReadOnceAndAppearsTwice) {
    game_.writeConfig("pacenotes/Set.ini", "[PACKAGE::A]\nfile=a.ini\n[PACKAGE::B]\nfile=b.ini\n");
    game_.writeConfig("pacenotes/a.ini", "[CATEGORY::FIRST]\nfile=c.ini\n");
    game_.writeConfig("pacenotes/b.ini", "[CATEGORY::SECOND]\nfile=C.INI\n");
    game_.writeConfig("pacenotes/c.ini", "[PACENOTE::KINKLEFT]\nid=122\n");
    PaceNoteDefinitions defs = read(ids::PacenotesFile, "Set.ini");
    ASSERT_EQ(defs.size(), 2u);
    // c.ini and C.INI are read once as one file; the category comes from its first reference,
    // FIRST.
    EXPECT_EQ(defs[0], defs[1]);  // the same shared definition
    EXPECT_EQ(defs[0]->category, "FIRST");

    // Read again: still from the cache, even after the file changed.
    game_.writeConfig("pacenotes/c.ini", "[PACENOTE::KINKRIGHT]\nid=123\n");
    // The cache survives a change on disk, so the second read still gives the old KINKLEFT object.
    PaceNoteDefinitions again = read(ids::PacenotesFile, "Set.ini");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], defs[0]);
}

TEST_F(DefinitionFilesTest, SelfNamingFilesEndAtTheirLevel) {
    // A file that names itself at its own level is not followed again, so the read ends instead of
    // looping.
    game_.writeConfig("pacenotes/Loop.ini", "[PACKAGE::SELF]\nfile=Loop.ini\nfile2=pkg.ini\n");
    game_.writeConfig("pacenotes/pkg.ini", "[CATEGORY::SELF]\nfile=pkg.ini\n[PACENOTE::KINKLEFT]\nid=122\n");
    // Loop.ini as a package has no categories; pkg.ini as its own category holds one definition.
    EXPECT_EQ(names(read(ids::PacenotesFile, "Loop.ini")), (std::vector<std::string>{"KINKLEFT"}));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DefinitionFilesTest, RangesGiveDistanceIdentifiers) {
    game_.writeConfig("ranges/R.ini", "[PACKAGE::D]\nfile=d\\package.ini\n");
    game_.writeConfig("ranges/d/package.ini", "[CATEGORY::METRES]\nfile=metres.ini\n");
    game_.writeConfig("ranges/d/metres.ini",
                      "[RANGE::40]\nSounds=1\nSnd0=forty::40.wav\n[RANGE::abc]\n[RANGE::0]\n[RANGE::-5]\n"
                      "[RANGE::70000]\n[RANGE::250m]\n[PACENOTE::KINKLEFT]\nid=122\n");
    PaceNoteDefinitions defs = read(ids::RangesFile, "R.ini");
    // Skipped: abc, 0, -5 and 70000, and the PACENOTE section in a ranges file; "250m" is kept
    // with the name 250M.
    ASSERT_EQ(names(defs), (std::vector<std::string>{"40", "250M"}));
    // Range definitions get distance ids and no category: 40 becomes 40 × 65536 + 4080.
    EXPECT_EQ(defs[0]->id, (40u << 16) + 4080);
    EXPECT_EQ(defs[0]->category, "");
    EXPECT_EQ(defs[0]->files, (std::vector<std::string>{"forty::40.wav"}));
    EXPECT_EQ(defs[1]->id, ids::distanceId(250));  // stream extraction stops at the letter
}

TEST_F(DefinitionFilesTest, CatalogueListsChosenFilesOfEachKind) {
    game_.writeConfig("pacenotes/Rbr.ini", "");
    game_.writeConfig("pacenotes/Gravel.INI", "");
    game_.writeConfig("pacenotes/readme.txt", "");
    game_.writeConfig("pacenotes/pkg/inner.ini", "");
    auto files = DefinitionFiles::instance().listFiles(ids::PacenotesFile);
    std::sort(files.begin(), files.end());
    // Only .ini files directly in the kind's folder are listed, matched in any case; readme.txt
    // and the file in pkg are not.
    EXPECT_EQ(files, (std::vector<std::string>{"Gravel.INI", "Rbr.ini"}));
    EXPECT_TRUE(DefinitionFiles::instance().listFiles(ids::RangesFile).empty());  // no folder
    // An unknown kind or a kind without a folder lists nothing.
    EXPECT_TRUE(DefinitionFiles::instance().listFiles(12345).empty());

    EXPECT_TRUE(DefinitionFiles::instance().exists(ids::PacenotesFile, "Rbr.ini"));
    EXPECT_FALSE(DefinitionFiles::instance().exists(ids::PacenotesFile, "Other.ini"));
    EXPECT_FALSE(DefinitionFiles::instance().exists(ids::PacenotesFile, ""));
    EXPECT_FALSE(DefinitionFiles::instance().exists(ids::RangesFile, "Rbr.ini"));

    // Listed once: a file added later shows after the catalogue is cleared.
    game_.writeConfig("pacenotes/Late.ini", "");
    // The list is cached on first use, so Late.ini appears only after clear().
    EXPECT_EQ(DefinitionFiles::instance().listFiles(ids::PacenotesFile).size(), 2u);
    DefinitionFiles::instance().clear();
    EXPECT_EQ(DefinitionFiles::instance().listFiles(ids::PacenotesFile).size(), 3u);
}

TEST_F(DefinitionFilesTest, StoreRegistersNamesModifiersAndRanges) {
    game_.writeConfig("pacenotes/Set.ini", "[PACKAGE::P]\nfile=p.ini\n");
    game_.writeConfig("pacenotes/p.ini", "[CATEGORY::TURNS]\nfile=c.ini\nfile2=d.ini\n[CATEGORY::MODIFIER]\nfile=m.ini\n");
    // A pace note whose id has 4080 in its lower half is a distance: 1642480 = 25 × 65536 + 4080,
    // which names 25 TWENTYFIVE.
    game_.writeConfig("pacenotes/c.ini", "[PACENOTE::SQUARELEFT]\nid=120\nstandard=90_LEFT\n"
                                         "[PACENOTE::TWENTYFIVE]\nid=1642480\n");
    game_.writeConfig("pacenotes/m.ini", "[PACENOTE::LONG]\n[PACENOTE::SQUARELEFT]\nid=121\n"
                                         "[PACENOTE::NARROWS]\n");
    game_.writeConfig("pacenotes/d.ini", "[PACENOTE::KINKLEFT]\nid=122\n");
    game_.writeConfig("ranges/R.ini", "[PACKAGE::P]\nfile=p.ini\n");
    game_.writeConfig("ranges/p.ini", "[CATEGORY::M]\nfile=m.ini\n");
    game_.writeConfig("ranges/m.ini", "[RANGE::40]\n[RANGE::15]\n");

    DefinitionStore store;
    store.clear();
    PaceNoteDefinitions defs = read(ids::PacenotesFile, "Set.ini");
    DefinitionFiles::instance().read(ids::RangesFile, "R.ini", defs);
    store.add(defs);

    auto& idTable = PaceNoteIds::instance();
    auto& numbers = PaceNoteNumbers::instance();
    // All 8 definitions are kept, the duplicate SQUARELEFT included: six pace notes and two
    // ranges.
    EXPECT_EQ(store.definitions().size(), 8u);
    EXPECT_EQ(store.findDefinition(120)->id, 120u);  // the first of two SQUARELEFTs
    EXPECT_EQ(idTable.nameOf(121), "SQUARELEFT");
    // In the MODIFIER category the names give the flag bits: LONG becomes 0x400 and NARROWS 0x1,
    // while no definition holds 0x10.
    EXPECT_EQ(store.findDefinitionByName("LONG")->modifier, 0x400u);
    EXPECT_EQ(store.findModifierDefinition(0x400)->name, "LONG");
    EXPECT_EQ(store.findModifierDefinition(0x1)->id, ids::Narrows);
    EXPECT_EQ(store.findModifierDefinition(0x10), nullptr);
    EXPECT_EQ(store.findDefinition(9999), nullptr);
    // Categories are listed in the order first seen, each once.
    EXPECT_EQ(store.categories(), (std::vector<std::string>{"TURNS", "MODIFIER"}));

    // Distances: the file's ranges and a pace note whose low half is 4080 extend the numbers.
    EXPECT_EQ(numbers.nameOf(25), "TWENTYFIVE");
    EXPECT_EQ(numbers.nameOf(40), "40");
    EXPECT_EQ(numbers.getNearestDistance(39), 40.0f);
    // Built-in distances such as 10 and 1000 and the added 15, 25 and 40 have the same name in the
    // identifier table and the number table.
    for (uint32_t n : {10u, 15u, 25u, 40u, 1000u})
        EXPECT_EQ(idTable.nameOf(ids::distanceId(n)), numbers.nameOf(n)) << n;
    EXPECT_EQ(store.findDefinition(ids::distanceId(40))->name, "40");

    // The record's setId reaches the store through the installed lookup.
    setDefinitionLookup(&store);
    PaceNoteRecord r{};
    r.setId(120);
    // Through the lookup, id 120's standard 90_LEFT gives 0x8000 plus Left90; without the lookup
    // the standard call is 0.
    EXPECT_EQ(r.standardCall(), 0x8000u + ids::Left90);
    setDefinitionLookup(nullptr);
    r.setId(120);
    EXPECT_EQ(r.standardCall(), 0u);

    store.clear();
    EXPECT_TRUE(store.definitions().empty());
    // clear() removes the added distances and names, leaving the 16 built-in numbers and dropping
    // the name given to 121.
    EXPECT_EQ(numbers.size(), 16u);
    EXPECT_FALSE(idTable.contains(121));
}

TEST_F(DefinitionFilesTest, DefinitionStringsFollowTheSourceFolders) {
    game_.writeConfig("pacenotes/Set.ini", "[PACKAGE::P]\nfile=a\\p.ini\n");
    game_.writeConfig("pacenotes/a/p.ini", "[CATEGORY::C]\nfile=b.ini\n");
    game_.writeConfig("pacenotes/a/b.ini", "[PACENOTE::OWN]\nid=301\n[PACENOTE::FOLDER]\nid=302\n"
                                           "[PACENOTE::TOP]\nid=303\n[PACENOTE::PACKAGEONLY]\nid=304\n");
    game_.writeLanguage("pacenotes/a/b.ini", "[STRINGS]\nOWN=own file\n");
    game_.writeLanguage("pacenotes/a/strings.ini", "[STRINGS]\nFOLDER=folder file\n");
    game_.writeLanguage("pacenotes/strings.ini", "[STRINGS]\nTOP=pace-notes file\n");
    game_.writeLanguage("packages/strings.ini", "[STRINGS]\nPACKAGEONLY=not on the way\n");
    PaceNoteDefinitions defs = read(ids::PacenotesFile, "Set.ini");
    ASSERT_EQ(defs.size(), 4u);
    using rbr::translate;
    // A name is looked up in its definition file's own language file, then in its folder's
    // strings.ini, then in the pacenotes strings.ini; packages/strings.ini is not in that chain,
    // so PACKAGEONLY stays raw.
    EXPECT_EQ(translate(defs[0]->name, defs[0]->source), "own file");
    EXPECT_EQ(translate(defs[1]->name, defs[1]->source), "folder file");
    EXPECT_EQ(translate(defs[2]->name, defs[2]->source), "pace-notes file");
    EXPECT_EQ(translate(defs[3]->name, defs[3]->source), "PACKAGEONLY");
}

}  // namespace
