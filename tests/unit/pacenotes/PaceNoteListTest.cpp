/*
 * Tests the pace-note list held by the host's current stage: reading it through
 * PaceNoteList::current(), replacing its records, clearing played marks from a location on,
 * merging edited notes, storing file names inside records, and finding a matching record. FakeHost
 * holds the stage and its heap. hostList installs records as a host block and zeroes the
 * allocation count, so each test counts only the blocks the list itself requests. A PaceNoteList
 * is taken fresh from current() after each change, because setNotes and a growing setFileName put
 * a new block on the stage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../support/FakeHost.h"
#include "core/host/Host.h"
#include "pacenotes/PaceNoteList.h"

using rbr::pacenotes::PaceNoteList;
using rbr::pacenotes::PaceNoteRecord;
namespace ids = rbr::pacenotes::ids;

namespace {

// Aggregate order is identifier, value, flags and location, so the value field is left at 0.
PaceNoteRecord note(uint16_t id, float location, uint32_t flags = 0) { return PaceNoteRecord{id, 0, flags, location}; }

// The host's heap checks that every block the list frees is one it handed out, and that none is leaked.
class PaceNoteListTest : public ::testing::Test {
protected:
    // Gives current() a stage to read; NoListWithoutStage takes it away.
    PaceNoteListTest() { host.image.currentStage = &host.stage; }

    // Installs records as the host would have them: in a block of its own heap.
    void hostList(const std::vector<PaceNoteRecord>& records) {
        host.setStageNotes(records);
        // Allocations made while installing are not counted.
        host.allocs = 0;
    }
    // Dereferences without a check, so callers need a current stage.
    PaceNoteList list() { return *PaceNoteList::current(); }
    std::vector<uint16_t> idsInList() {
        std::vector<uint16_t> result;
        // Collects id() of each record in list order, to check sorting and which records were
        // added or removed.
        for (const PaceNoteRecord& r : list()) result.push_back(r.id());
        return result;
    }

    testsupport::FakeHost host;
};

TEST_F(PaceNoteListTest, NoListWithoutStage) {
    // current() yields nothing when the image has no stage, and also when the module is cleared.
    host.image.currentStage = nullptr;
    EXPECT_FALSE(PaceNoteList::current());
    rbr::platform::setModuleStandIn(nullptr);  // the host is gone
    EXPECT_FALSE(PaceNoteList::current());
}

TEST_F(PaceNoteListTest, SetNotesSortsIntoANewHostBlock) {
    hostList({note(ids::Start, 0), note(ids::Finish, 900)});
    void* old = host.stage.paceNotes.records;
    // setNotes sorts by location (Start at 0, 7 at 20, 3 at 50, Finish at 900), copies into one
    // new host block and frees the old one, so the host's live set no longer holds it.
    ASSERT_TRUE(list().setNotes({note(3, 50), note(ids::Finish, 900), note(7, 20), note(ids::Start, 0)}));
    EXPECT_EQ(idsInList(), (std::vector<uint16_t>{ids::Start, 7, 3, ids::Finish}));
    EXPECT_NE(host.stage.paceNotes.records, old);
    EXPECT_EQ(host.live.count(old), 0u);
    EXPECT_EQ(host.allocs, 1);

    // An empty list still gets a block, so the stage never points at null.
    ASSERT_TRUE(list().setNotes({}));
    EXPECT_EQ(list().count(), 0);
    EXPECT_NE(host.stage.paceNotes.records, nullptr);  // the host still gets a block to free
}

TEST_F(PaceNoteListTest, FailedHostAllocationLeavesTheListAlone) {
    hostList({note(3, 10)});
    void* old = host.stage.paceNotes.records;
    host.failNextAlloc = true;
    // A failed host allocation makes setNotes return false, and the stage keeps its old block and
    // records.
    EXPECT_FALSE(list().setNotes({note(4, 20), note(5, 30)}));
    EXPECT_EQ(host.stage.paceNotes.records, old);
    EXPECT_EQ(idsInList(), (std::vector<uint16_t>{3}));
}

TEST_F(PaceNoteListTest, ResetPlayedFromMarksNotesBehindAndSparesMarkers) {
    const uint32_t marks = PaceNoteRecord::Played | PaceNoteRecord::Passed;
    hostList({note(ids::Start, 0), note(3, 10, marks), note(ids::Split, 40, PaceNoteRecord::Passed),
              note(5, 50), note(7, 60, marks | PaceNoteRecord::Narrows)});
    // The note at 60 loses Played and Passed but keeps Narrows, while the played note at 10 keeps
    // its marks.
    list().resetPlayedFrom(50);
    PaceNoteList l = list();
    EXPECT_EQ(l[0].flags, 0u);                              // marker untouched
    EXPECT_EQ(l[1].flags, marks);                           // behind
    EXPECT_EQ(l[2].flags, uint32_t(PaceNoteRecord::Passed));  // marker keeps its split mark
    EXPECT_EQ(l[3].flags, 0u);                              // at the location: not played
    EXPECT_EQ(l[4].flags, uint32_t(PaceNoteRecord::Narrows));
}

TEST_F(PaceNoteListTest, LastPlayedLocation) {
    hostList({note(3, 10)});
    // With nothing played, the result is 0.
    EXPECT_EQ(list().lastPlayedLocation(), 0.0f);
    hostList({note(3, 10, PaceNoteRecord::Played), note(4, 30, PaceNoteRecord::Played), note(5, 40),
              note(ids::Finish, 90, PaceNoteRecord::Played)});
    // Finish is played but not counted, and the unplayed note at 40 is passed over, so the result
    // is 30 rather than 90.
    EXPECT_EQ(list().lastPlayedLocation(), 30.0f);
}

TEST_F(PaceNoteListTest, ReplaceNotesKeepsTheListsMarkersAndPlayedMarks) {
    hostList({note(ids::Start, 0), note(3, 10, PaceNoteRecord::Played), note(4, 30, PaceNoteRecord::Played),
              note(ids::Split, 35), note(5, 60), note(ids::Finish, 900)});
    // The new notes replace the old ones, but the list keeps its own Start, Split and Finish:
    // Finish stays at 900 rather than 500, and the new Start at 3 is dropped. A new note is marked
    // Played when it lies before the last played location, 30.
    list().replaceNotes({note(ids::Finish, 500), note(8, 20), note(9, 31), note(10, 70), note(ids::Start, 3)});
    EXPECT_EQ(idsInList(), (std::vector<uint16_t>{ids::Start, 8, 9, ids::Split, 10, ids::Finish}));
    PaceNoteList l = list();
    EXPECT_EQ(l[5].location, 900.0f);
    EXPECT_TRUE(l[1].hasFlag(PaceNoteRecord::Played));   // 20 < 30
    EXPECT_FALSE(l[2].hasFlag(PaceNoteRecord::Played));  // 31 >= 30
    EXPECT_FALSE(l[4].hasFlag(PaceNoteRecord::Played));
}

TEST_F(PaceNoteListTest, ReplaceNotesKeepsTheMarkOfTheNoteCalledLast) {
    // Another note edited while driving: the one said last must not be said again.
    hostList({note(3, 0, PaceNoteRecord::Played), note(4, 30, PaceNoteRecord::Played), note(5, 60)});
    // The note at 30 sits exactly at the last played location and still keeps Played, while 6 at
    // 61 is left unplayed.
    list().replaceNotes({note(3, 0), note(4, 30), note(6, 61)});
    PaceNoteList l = list();
    EXPECT_TRUE(l[0].hasFlag(PaceNoteRecord::Played));
    EXPECT_TRUE(l[1].hasFlag(PaceNoteRecord::Played));
    EXPECT_FALSE(l[2].hasFlag(PaceNoteRecord::Played));
    // Nothing said yet: a note at the stage's start stays to be said.
    hostList({note(3, 0), note(4, 30)});
    // With nothing played, the last played location is 0, yet the note at 0 stays unplayed.
    list().replaceNotes({note(3, 0), note(4, 30)});
    EXPECT_FALSE(list()[0].hasFlag(PaceNoteRecord::Played));
}

TEST_F(PaceNoteListTest, FileNameTravelsTwoCharactersPerRecord) {
    hostList({note(ids::Start, 0), note(3, 10)});
    // The name goes into records of that identifier placed right after Start, two characters per
    // record at byte offsets 2 and 3. "abc" therefore takes two records, the last padded with a
    // zero byte, at locations 0.00001 and twice that.
    list().setFileName(ids::PacenotesFile, "abc");
    PaceNoteList l = list();
    ASSERT_EQ(l.count(), 4);
    EXPECT_EQ(l[0].id(), ids::Start);
    for (int i : {1, 2}) EXPECT_EQ(l[i].id(), ids::PacenotesFile);
    const auto* bytes1 = reinterpret_cast<const unsigned char*>(&l[1]);
    const auto* bytes2 = reinterpret_cast<const unsigned char*>(&l[2]);
    EXPECT_EQ(std::string({char(bytes1[2]), char(bytes1[3])}), "ab");
    EXPECT_EQ(bytes2[2], 'c');
    EXPECT_EQ(bytes2[3], 0);
    EXPECT_EQ(l[1].location, 0.00001f);
    EXPECT_EQ(l[2].location, 0.00001f + 0.00001f);
    EXPECT_EQ(l.fileName(ids::PacenotesFile), "abc");
    // An identifier with no records reads back as empty.
    EXPECT_EQ(l.fileName(ids::RangesFile), "");

    host.allocs = 0;
    void* block = host.stage.paceNotes.records;
    // Neither call allocates or moves the block: the first matches the stored name apart from
    // case, and the second needs the same two records and is written over them.
    list().setFileName(ids::PacenotesFile, "ABC");  // same name ignoring case
    list().setFileName(ids::PacenotesFile, "xyz");  // same count: rewritten in place
    EXPECT_EQ(host.allocs, 0);
    EXPECT_EQ(host.stage.paceNotes.records, block);
    EXPECT_EQ(list().fileName(ids::PacenotesFile), "xyz");

    // Seven characters need four records, growing the list from 4 to 8 without disturbing the
    // other name.
    list().setFileName(ids::RangesFile, "Rbr.ini");
    EXPECT_EQ(list().count(), 8);
    EXPECT_EQ(list().fileName(ids::RangesFile), "Rbr.ini");
    EXPECT_EQ(list().fileName(ids::PacenotesFile), "xyz");

    // An empty name removes all of that identifier's records.
    list().setFileName(ids::PacenotesFile, "");
    EXPECT_EQ(list().fileName(ids::PacenotesFile), "");
    EXPECT_EQ(idsInList(), (std::vector<uint16_t>{ids::Start, ids::RangesFile, ids::RangesFile, ids::RangesFile,
                                                  ids::RangesFile, 3}));
}

TEST_F(PaceNoteListTest, FileNameSkipsRecordsWithoutCharacters) {
    PaceNoteRecord empty = note(ids::RangesFile, 0.00001f);
    PaceNoteRecord secondOnly = note(ids::RangesFile, 0.00002f);
    // A record whose first character is zero adds nothing, not even its 'x', so only firstOnly
    // contributes, stopping at its zero second character.
    secondOnly.setNameChars('\0', 'x');
    PaceNoteRecord firstOnly = note(ids::RangesFile, 0.00003f);
    firstOnly.setNameChars('q', '\0');
    hostList({empty, secondOnly, firstOnly});
    EXPECT_EQ(list().fileName(ids::RangesFile), "q");
}

TEST_F(PaceNoteListTest, FindEqualMatchesLocationIdentifierAndModifier) {
    hostList({note(3, 10), note(4, 20), note(5, 20, PaceNoteRecord::Narrows), note(5, 20), note(6, 30)});
    PaceNoteList l = list();
    // Location, identifier and modifier must all match, while Played is ignored. Of the two
    // records 5 at 20, the one with Narrows matches only a search carrying Narrows, Long matches
    // neither, and 20.001 misses.
    EXPECT_EQ(l.findEqual(note(5, 20)), &l[3]);
    EXPECT_EQ(l.findEqual(note(5, 20, PaceNoteRecord::Narrows | PaceNoteRecord::Played)), &l[2]);
    EXPECT_EQ(l.findEqual(note(5, 20, PaceNoteRecord::Long)), nullptr);
    EXPECT_EQ(l.findEqual(note(5, 20.001f)), nullptr);
    EXPECT_EQ(l.findEqual(note(6, 30)), &l[4]);
    EXPECT_EQ(l.findEqual(note(7, 99)), nullptr);
}

}  // namespace
