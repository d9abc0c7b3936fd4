/*
 * Checks the shared pace-note tables: built-in names of call identifiers, modifiers and standard
 * calls, lookups in both directions, which identifiers accept a custom name, and how the number
 * table snaps a distance to a spoken number. Each table is a singleton reached through instance(),
 * so names set in one test stay until reset() is called. Each test runs with a temporary game
 * folder held by the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteNumbers.h"
#include "../support/TempGameFolder.h"

using namespace rbr::pacenotes;

namespace {

class IdTables : public ::testing::Test {
protected:
    // Declared before ids_, and members are built in declaration order, so the folder exists
    // before the table reference is taken.
    testsupport::TempGameFolder game_;
    PaceNoteIds& ids_ = PaceNoteIds::instance();
};

TEST_F(IdTables, LegacyTable) {
    EXPECT_EQ(ids_.size(), 54u);
    // The distance identifier is absent from the built-in table, which is why the next test uses
    // it as its unknown identifier.
    EXPECT_FALSE(ids_.contains(ids::Distance));
    // 4081 is in the table with an empty name, and nameOf returns that empty name rather than the
    // fallback.
    struct Case {
        uint32_t id;
        const char* name;
    } cases[] = {
        {0, "HAIRPINLEFT"}, {1, "90_LEFT"}, {12, "TWISTY"}, {13, "DISTANCE_CALL"}, {18, "CARE"},
        {24, "END_OF_TRACK"}, {32, "CAUTION"}, {4081, ""}, {4074, "CALLOUT_ADJUST"}, {4078, "SOUND_FILE"},
        {4093, "MAYBE"}, {4095, "PACENOTES_FILE"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ids_.contains(c.id)) << c.id;
        EXPECT_EQ(ids_.nameOf(c.id, "UNKNOWN"), c.name) << c.id;
    }
    EXPECT_EQ(ids_.findId("INTO"), std::optional<uint32_t>(4083));
    // INTO is stored upper-case, so the lower-case spelling misses.
    EXPECT_EQ(ids_.findId("into"), std::nullopt);  // names compare exactly
    EXPECT_EQ(ids_.findId(""), std::nullopt);       // 4081 has the empty name, but "" is never found
}

TEST_F(IdTables, NameOfUnknownIdentifier) {
    // An unknown identifier yields the fallback, a space and the number: "UNKNOWN" with 4080 gives
    // "UNKNOWN 4080", while an empty fallback gives an empty result with no number.
    EXPECT_EQ(ids_.nameOf(ids::Distance, "UNKNOWN"), "UNKNOWN 4080");
    EXPECT_EQ(ids_.nameOf(ids::Distance, ""), "");

    // The fallback acts as a language-string key: once strings.ini defines UNKNOWN and the caches
    // are dropped, its text takes the key's place in the result.
    game_.writeLanguage("packages/strings.ini", "[STRINGS]\nUNKNOWN=Unknown call\n");
    testsupport::resetProcessCaches();
    EXPECT_EQ(ids_.nameOf(ids::Distance, "UNKNOWN"), "Unknown call 4080");
    // NoCall yields an empty name even when a fallback is given.
    EXPECT_EQ(ids_.nameOf(ids::NoCall, "UNKNOWN"), "");
}

TEST_F(IdTables, DefinitionNamesRespectReservedIdentifiers) {
    // setName returns whether the identifier accepts a custom name. The cases include two values
    // above 1 << 16: 65536 + 22 is refused and 65536 + 5 is accepted.
    struct Case {
        uint32_t id;
        bool accepted;
    } cases[] = {
        {300, true}, {0, true}, {4000, true}, {ids::distanceId(25), true}, {ids::NoCall, true},
        {21, false}, {24, false}, {4001, false}, {4095, false}, {(1u << 16) + 22, false},
        {(1u << 16) + 5, true},
    };
    for (const Case& c : cases) {
        // The name is read first so a refused call can be shown to leave it unchanged.
        std::string before = ids_.nameOf(c.id);
        EXPECT_EQ(ids_.setName(c.id, "CUSTOM"), c.accepted) << c.id;
        EXPECT_EQ(ids_.nameOf(c.id), c.accepted ? "CUSTOM" : before) << c.id;
    }
    // reset() drops every custom name and restores the 54 built-in entries.
    ids_.reset();
    EXPECT_EQ(ids_.size(), 54u);
    EXPECT_EQ(ids_.nameOf(0), "HAIRPINLEFT");
}

TEST_F(IdTables, FindIdTakesTheSmallestIdentifier) {
    ids_.setName(500, "TWIN");
    ids_.setName(400, "TWIN");
    // 500 is named first, yet findId returns 400, the smaller identifier.
    EXPECT_EQ(ids_.findId("TWIN"), std::optional<uint32_t>(400));
}

TEST_F(IdTables, ModifierTable) {
    auto& modifiers = PaceNoteModifiers::instance();
    // names() lists the named modifiers in this order.
    EXPECT_EQ(modifiers.names(),
              (std::vector<std::string>{"NARROWS", "WIDEOUT", "TIGHTENS", "SOUND_FILE", "DONTCUT", "CUT",
                                        "TIGHTENSBAD", "LONG", "MAYBE", "STANDARD_CALL"}));
    // These flag values are in the table but have empty names, so the fallback is not used.
    for (uint32_t unnamed : {0u, 0x10u, 0x100u, 0x200u, 0x800u, 0x1000u, 0x80000000u}) {
        EXPECT_TRUE(modifiers.contains(unnamed)) << unnamed;
        EXPECT_EQ(modifiers.nameOf(unnamed, "UNKNOWN"), "");
    }
    EXPECT_EQ(modifiers.findId("LONG"), std::optional<uint32_t>(0x400));
}

TEST_F(IdTables, StandardCallTable) {
    auto& calls = PaceNoteStandardCalls::instance();
    EXPECT_EQ(calls.size(), 28u);
    // The names of 0x8000 and 0x8012 match legacy identifiers 0 and 18, so each standard call is
    // keyed as 0x8000 plus a legacy identifier.
    EXPECT_EQ(calls.nameOf(0x8000), "HAIRPINLEFT");
    EXPECT_EQ(calls.nameOf(0x8020), "CAUTION");
    EXPECT_EQ(calls.nameOf(0x8012), "CARE");
    // Distance (13), identifiers 21 to 24, 33 and 4083 have no standard-call key.
    for (uint32_t notACall : {13u, 21u, 22u, 23u, 24u, 33u, 4083u}) EXPECT_FALSE(calls.contains(0x8000 + notACall));
    EXPECT_EQ(calls.findId("KRIGHT"), std::optional<uint32_t>(0x8009));
}

// The cases show 12.5 going down to 10 and 13 up to 15, 124 down to 100 and 125 up to 150, values
// of 1000 and above staying at 1000, and negative or NaN input giving 10.
TEST_F(IdTables, NearestDistanceWithBuiltInNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float metres;
        float expected;
    } cases[] = {
        {0, 10},     {10.9f, 10}, {11, 10},   {12, 10},    {12.5f, 10},   {13, 15},     {22, 15},
        {23, 30},    {39, 30},    {40, 50},   {30, 30},    {124, 100},    {125, 150},   {1000, 1000},
        {1500, 1000}, {-5, 10},   {nan, 10},  {1e12f, 1000},
    };
    auto& numbers = PaceNoteNumbers::instance();
    for (const Case& c : cases) EXPECT_EQ(numbers.getNearestDistance(c.metres), c.expected) << c.metres;
}

TEST_F(IdTables, NearestDistanceWithCustomRanges) {
    auto& numbers = PaceNoteNumbers::instance();
    // Naming a number adds it: 39 and 35 now go to 40 rather than 30, 44 goes to 40 and 45 to 50,
    // and 8 still goes to 10 despite 5 being added.
    numbers.setName(40, "40");
    numbers.setName(5, "5");
    struct Case {
        float metres;
        float expected;
    } cases[] = {{39, 40}, {35, 40}, {34, 30}, {45, 50}, {44, 40}, {8, 10}, {12, 10}};
    for (const Case& c : cases) EXPECT_EQ(numbers.getNearestDistance(c.metres), c.expected) << c.metres;
    // reset() removes both additions, leaving the 16 built-in numbers, so 39 goes to 30 again.
    numbers.reset();
    EXPECT_EQ(numbers.getNearestDistance(39), 30);
    EXPECT_EQ(numbers.size(), 16u);
}

}  // namespace
