// The recce's note builder and key bindings, without a host: a writer that records what it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "../support/TempGameFolder.h"
#include "editor/recce/RecceKeys.h"
#include "editor/recce/RecceNote.h"
#include "pacenotes/DefinitionStore.h"

namespace {

using rbr::pacenotes::PaceNoteRecord;
namespace ids = rbr::pacenotes::ids;
using namespace rbr::pacenotes::recce;
using Outcome = RecceBuilder::Outcome;

// Records each written record and hands out keys counting up from 1, never reused. live holds the
// keys not yet removed, and removed logs every key taken back, in order.
class RecordingWriter : public RecceWriter {
public:
    std::vector<int> write(const std::vector<PaceNoteRecord>& records) override {
        std::vector<int> keys;
        for (const PaceNoteRecord& r : records) {
            rows.push_back(r);
            keys.push_back(++lastKey);
            live.push_back(lastKey);
        }
        return keys;
    }
    void remove(const std::vector<int>& keys) override {
        for (int key : keys) live.erase(std::remove(live.begin(), live.end(), key), live.end());
        removed.insert(removed.end(), keys.begin(), keys.end());
    }
    std::vector<PaceNoteRecord> rows;
    std::vector<int> live;
    std::vector<int> removed;
    int lastKey = 0;
};

// The writer is declared before the builder, so it exists when the builder is constructed with it.
class RecceBuilderTest : public ::testing::Test {
protected:
    Outcome press(Action action, float car) { return builder.press(action, car); }
    RecordingWriter writer;
    RecceBuilder builder{writer};
};

TEST(RecceTurns, SeverityOnTheClassicScale) {
    // Covers both directions and all six severities: 1 is a hairpin, up to 6 for an easy turn.
    struct Case { int direction, severity; uint32_t id; };
    const Case cases[] = {
        {-1, 1, ids::HairpinLeft}, {-1, 2, ids::Left90},    {-1, 3, ids::KLeft},
        {-1, 4, ids::MediumLeft},  {-1, 5, ids::FastLeft},  {-1, 6, ids::EasyLeft},
        {+1, 1, ids::HairpinRight}, {+1, 2, ids::Right90},  {+1, 3, ids::KRight},
        {+1, 4, ids::MediumRight},  {+1, 5, ids::FastRight}, {+1, 6, ids::EasyRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classicTurnId(c.direction, c.severity), c.id) << c.direction << " " << c.severity;
}

TEST_F(RecceBuilderTest, TheFirstKeyFixesTheLocationAndEnterWrites) {
    // The first key's position, 100, becomes the note's location. Later presses at 112.5 and 118
    // do not move it, and nothing is written before Commit.
    EXPECT_EQ(press(Action::Left, 100.0f), Outcome::Building);
    EXPECT_EQ(press(Action::Severity4, 112.5f), Outcome::Building);
    EXPECT_EQ(press(Action::Long, 118.0f), Outcome::Building);
    EXPECT_TRUE(writer.rows.empty());
    EXPECT_EQ(press(Action::Commit, 125.0f), Outcome::Written);
    ASSERT_EQ(writer.rows.size(), 1u);
    EXPECT_EQ(writer.rows[0].id(), ids::MediumLeft);
    EXPECT_FLOAT_EQ(writer.rows[0].location, 100.0f);
    EXPECT_EQ(writer.rows[0].modifier(), uint32_t(PaceNoteRecord::Long));
    EXPECT_TRUE(builder.pending().empty());
}

TEST_F(RecceBuilderTest, TheNextDirectionWritesTheNoteBefore) {
    press(Action::Right, 10.0f);
    press(Action::Severity2, 11.0f);
    // A new direction finishes the pending Right 2 at 10 and starts a new note at 40.
    EXPECT_EQ(press(Action::Left, 40.0f), Outcome::Written);
    ASSERT_EQ(writer.rows.size(), 1u);
    EXPECT_EQ(writer.rows[0].id(), ids::Right90);
    EXPECT_FLOAT_EQ(writer.rows[0].location, 10.0f);
    EXPECT_FLOAT_EQ(*builder.pending().location, 40.0f);
    EXPECT_EQ(builder.pending().direction, -1);
}

TEST_F(RecceBuilderTest, KeysOfAnUnfinishedTurnCorrectIt) {
    press(Action::Right, 50.0f);
    // Left replaces Right and Severity5 replaces Severity3, giving FastLeft at the first key's 50.
    press(Action::Left, 52.0f);       // a direction before the note can be written corrects it
    press(Action::Severity3, 53.0f);
    press(Action::Severity5, 54.0f);  // and so does a second severity
    press(Action::Cut, 55.0f);
    press(Action::DontCut, 56.0f);    // a record carries one modifier: the last one pressed
    press(Action::Commit, 57.0f);
    ASSERT_EQ(writer.rows.size(), 1u);
    EXPECT_EQ(writer.rows[0].id(), ids::FastLeft);
    EXPECT_FLOAT_EQ(writer.rows[0].location, 50.0f);
    // The severity may come first.
    press(Action::Severity2, 60.0f);
    press(Action::Right, 61.0f);
    press(Action::Commit, 62.0f);
    ASSERT_EQ(writer.rows.size(), 2u);
    EXPECT_EQ(writer.rows[1].id(), ids::Right90);
    EXPECT_FLOAT_EQ(writer.rows[1].location, 60.0f);
    EXPECT_EQ(writer.rows[0].modifier(), uint32_t(PaceNoteRecord::DontCut));
}

TEST_F(RecceBuilderTest, HazardsAndCautionAreCallsAtTheSamePlace) {
    // The turn, Caution and each hazard become separate records at the first key's location, in
    // the order pressed.
    press(Action::Right, 200.0f);
    press(Action::Severity6, 201.0f);
    press(Action::Caution, 202.0f);
    press(Action::Crest, 203.0f);
    press(Action::Crest, 204.0f);  // the same hazard twice is one call
    press(Action::Water, 205.0f);
    press(Action::Commit, 206.0f);
    ASSERT_EQ(writer.rows.size(), 4u);
    const uint32_t expected[] = {ids::EasyRight, ids::Caution, ids::OverCrest, ids::Ford};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(writer.rows[i].id(), expected[i]);
        EXPECT_FLOAT_EQ(writer.rows[i].location, 200.0f);
    }
    // A hazard on its own is a note too.
    press(Action::Jump, 300.0f);
    press(Action::Bump, 301.0f);
    EXPECT_EQ(press(Action::Left, 310.0f), Outcome::Written);
    ASSERT_EQ(writer.rows.size(), 6u);
    EXPECT_EQ(writer.rows[4].id(), ids::Jump);
    EXPECT_EQ(writer.rows[5].id(), ids::Bump);
    EXPECT_FLOAT_EQ(writer.rows[5].location, 300.0f);
}

TEST_F(RecceBuilderTest, AnIncompleteTurnIsNeverWritten) {
    // Left with Crest but no severity is discarded. Severity1 alone has no direction and is
    // discarded too. A third Commit has nothing pending and is ignored.
    press(Action::Left, 10.0f);
    press(Action::Crest, 11.0f);  // with a hazard, the turn still needs its severity
    EXPECT_EQ(press(Action::Commit, 12.0f), Outcome::Discarded);
    press(Action::Severity1, 20.0f);
    EXPECT_EQ(press(Action::Commit, 21.0f), Outcome::Discarded);
    EXPECT_EQ(press(Action::Commit, 22.0f), Outcome::Ignored);
    EXPECT_TRUE(writer.rows.empty());
    EXPECT_TRUE(builder.written().empty());
}

TEST_F(RecceBuilderTest, BackspaceDropsTheNoteBeingWrittenThenTheLastWritten) {
    // Each pass writes a turn and a bump, two records, so the keys are 1 and 2, then 3 and 4.
    for (float at : {10.0f, 20.0f}) {
        press(Action::Left, at);
        press(Action::Severity3, at);
        press(Action::Bump, at);  // two records, taken back together
        press(Action::Commit, at);
    }
    press(Action::Right, 30.0f);
    // The first Remove drops the pending Right at 30. The next two take back whole notes, newest
    // first: keys 3 and 4, then 1 and 2.
    EXPECT_EQ(press(Action::Remove, 31.0f), Outcome::Discarded);
    EXPECT_EQ(writer.live, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(press(Action::Remove, 32.0f), Outcome::Removed);
    EXPECT_EQ(writer.live, (std::vector<int>{1, 2}));
    EXPECT_EQ(press(Action::Remove, 33.0f), Outcome::Removed);
    EXPECT_TRUE(writer.live.empty());
    // Only notes of this recce: nothing further is taken.
    EXPECT_EQ(press(Action::Remove, 34.0f), Outcome::Ignored);
    EXPECT_EQ(writer.removed.size(), 4u);
}

TEST_F(RecceBuilderTest, ANewRecceForgetsTheNotesOfTheLastOne) {
    press(Action::Left, 10.0f);
    press(Action::Severity3, 10.0f);
    press(Action::Commit, 10.0f);
    press(Action::Right, 20.0f);
    // reset clears the pending note and the written history, so Remove has nothing to take back.
    builder.reset();
    EXPECT_TRUE(builder.pending().empty());
    EXPECT_EQ(press(Action::Remove, 30.0f), Outcome::Ignored);
    EXPECT_TRUE(writer.removed.empty());
}

class RecceKeysTest : public testsupport::GameFolderTest {};

TEST_F(RecceKeysTest, DefaultsAndThePlayersBindings) {
    const RecceKeys defaults;
    EXPECT_EQ(defaults.actionOf(*keyCode("Left")), Action::Left);
    EXPECT_EQ(defaults.actionOf(*keyCode("4")), Action::Severity4);
    EXPECT_EQ(defaults.actionOf(*keyCode("return")), Action::Commit);
    EXPECT_EQ(defaults.actionOf(*keyCode("Backspace")), Action::Remove);
    EXPECT_FALSE(defaults.actionOf(*keyCode("F9")));

    // Names match regardless of case and surrounding spaces. Rebinding left to Keypad4 frees the
    // Left key, and an unknown name keeps commit on Return.
    game.write("Plugins/Korvane/Recce.ini", "[KEYS]\nleft=Keypad4\nright= keypad6 \ncommit=NoSuchKey\n");
    const RecceKeys keys = RecceKeys::read(game.file("Plugins/Korvane/Recce.ini"));
    EXPECT_EQ(keys.actionOf(*keyCode("Keypad4")), Action::Left);
    EXPECT_EQ(keys.actionOf(*keyCode("Keypad6")), Action::Right);
    EXPECT_FALSE(keys.actionOf(*keyCode("Left")));
    EXPECT_EQ(keys.keyOf(Action::Commit), *keyCode("Return"));  // an unknown name keeps the default
}

TEST_F(RecceKeysTest, TheScaleTheSeverityKeysWrite) {
    struct Case { const char* file; Scale scale; };
    // A missing key or an unknown value gives Classic. The value is trimmed and matched regardless
    // of case.
    const Case cases[] = {{"", Scale::Classic}, {"[NOTES]\nscale=classic\n", Scale::Classic},
                          {"[NOTES]\nscale= Modern \n", Scale::Modern}, {"[NOTES]\nscale=other\n", Scale::Classic}};
    for (const Case& c : cases) {
        game.write("Plugins/Korvane/Recce.ini", c.file);
        EXPECT_EQ(readScale(game.file("Plugins/Korvane/Recce.ini")), c.scale) << c.file;
    }
}

TEST(RecceTurns, SeverityOnTheOneToSixScale) {
    // The loaded scale has "three left" but no "two right": that turn stays a classic one.
    rbr::pacenotes::DefinitionStore store;
    // Only LEFT3 exists, so Modern resolves three-left to 103 and falls back to the classic
    // Right90 for two-right.
    store.add({std::make_shared<rbr::pacenotes::config::PaceNoteDefinition>("LEFT3", 103)});
    rbr::pacenotes::setDefinitionLookup(&store);
    EXPECT_EQ(turnId(Scale::Modern, -1, 3), 103u);
    EXPECT_EQ(turnId(Scale::Modern, +1, 2), ids::Right90);
    EXPECT_EQ(turnId(Scale::Classic, -1, 3), ids::KLeft);

    RecordingWriter writer;
    RecceBuilder builder{writer};
    builder.setScale(Scale::Modern);
    builder.press(Action::Left, 10.0f);
    builder.press(Action::Severity3, 12.0f);
    EXPECT_EQ(builder.press(Action::Commit, 14.0f), Outcome::Written);
    ASSERT_EQ(writer.rows.size(), 1u);
    EXPECT_EQ(writer.rows[0].id(), 103u);
    // The lookup is global, so it is cleared before the store goes out of scope.
    rbr::pacenotes::setDefinitionLookup(nullptr);
}

TEST_F(RecceKeysTest, ThePlayersFileIsMadeFromTheShippedDefaults) {
    // With no player file, readPlayerFile creates it from the defaults file, so the binding K to
    // crest is read and the file now exists.
    game.write("Plugins/Korvane/defaults/Recce.ini", "[KEYS]\ncrest=K\n");
    EXPECT_EQ(RecceKeys::readPlayerFile().actionOf(*keyCode("K")), Action::Crest);
    EXPECT_TRUE(game.exists("Plugins/Korvane/Recce.ini"));
}

TEST(RecceKeyNames, EveryDefaultNamesAKeyOfItsOwn) {
    // F9 is reserved for the toggle. Every action's default name must turn into a code, convert
    // back to the same name and use a key no other action uses.
    std::set<uint32_t> used{*keyCode("F9")};  // the toggle
    for (size_t i = 0; i < kActionCount; ++i) {
        const std::optional<uint32_t> code = keyCode(defaultKeyName(Action(i)));
        ASSERT_TRUE(code) << actionKey(Action(i));
        EXPECT_EQ(keyName(*code), defaultKeyName(Action(i)));
        EXPECT_TRUE(used.insert(*code).second) << actionKey(Action(i)) << " shares its key";
    }
    EXPECT_FALSE(keyCode(""));
}

}  // namespace
