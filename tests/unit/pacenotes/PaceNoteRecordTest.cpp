/*
 * Tests the packed pace-note record. It covers how an identifier too wide for the type field is
 * carried in the flags beside a standard call, how modifier bits replace one another, where a
 * sound index is kept, how callout values become truncated hundredths, which records count as
 * markers or settings, and where file-name characters sit. SetIdTest installs a DefinitionStore as
 * the process's definition lookup so setId can map an identifier to its standard call. It removes
 * the store afterwards, so other tests see no definitions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteRecord.h"
#include "pacenotes/config/PaceNoteDefinition.h"
#include "../support/TempGameFolder.h"

using rbr::pacenotes::PaceNoteRecord;
namespace ids = rbr::pacenotes::ids;

namespace {

// Location is 0; note that the parameters take flags before value, unlike the aggregate order.
PaceNoteRecord record(uint16_t type, uint32_t flags = 0, int16_t value = 0) {
    return PaceNoteRecord{type, value, flags, 0.0f};
}

TEST(PaceNoteRecord, ExtendedRecordKeepsIdentifierAndStandardCall) {
    // 0x4000 is the StandardCall flag and the bits from 19 hold identifier 300, while type 3 is
    // the standard call's legacy identifier, so standardCall() gives 0x8003.
    PaceNoteRecord r = record(3, 0x4000 | (300u << 19) | 0x8000 | 0x50000 | 0x80000000u);
    EXPECT_EQ(r.id(), 300);
    EXPECT_EQ(r.standardCall(), 0x8003u);

    // Clearing StandardCall moves the identifier back into type and drops the standard call.
    r.clearFlag(PaceNoteRecord::StandardCall);
    EXPECT_EQ(r.type, 300);
    EXPECT_EQ(r.id(), 300);
    EXPECT_EQ(r.standardCall(), 0u);
    EXPECT_EQ(r.flags, 0x8000u | 0x50000u | 0x80000000u);  // bits 15-18 and 31 survive
}

TEST(PaceNoteRecord, SetFlagStandardCallCopiesTheIdentifierOnce) {
    PaceNoteRecord r = record(120);
    // Setting the flag on a plain record copies its type into the flags, so id() stays 120 and the
    // standard call is 0x8000 + 120.
    r.setFlag(PaceNoteRecord::StandardCall);
    EXPECT_EQ(r.id(), 120);
    EXPECT_EQ(r.standardCall(), 0x8000u + 120);

    // setStandardCall changes only type, and a second setFlag leaves the stored identifier as it
    // is.
    r.setStandardCall(0x8000 + ids::MediumLeft);
    r.setFlag(PaceNoteRecord::StandardCall);  // already extended: no change
    EXPECT_EQ(r.id(), 120);
    EXPECT_EQ(r.type, ids::MediumLeft);

    r.setStandardCall(0x0005);  // not a standard-call key
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.id(), 120);

    PaceNoteRecord plain = record(7);
    // A plain record ignores setStandardCall.
    plain.setStandardCall(0x8001);
    EXPECT_EQ(plain.type, 7);

    // An identifier beyond the 12-bit field would change if made extended.
    PaceNoteRecord wide = record(5000);
    wide.setFlag(PaceNoteRecord::StandardCall);
    EXPECT_EQ(wide.id(), 5000);
    // setFlag refuses, so no bit is set at all.
    EXPECT_EQ(wide.flags, 0u);
}

TEST(PaceNoteRecord, ModifierReportsTheFirstModifierBit) {
    struct Case {
        uint32_t flags;
        uint32_t expected;
    } cases[] = {
        {0, 0},
        {0x8 | 0x100 | 0x200 | 0x4000 | 0x8000 | 0x80000000u, 0},  // not modifiers
        {0x2000, 0x2000},
        {0x2000 | 0x40, 0x40},
        {0x1000 | 0x800, 0x800},
        {0x10 | 0x20, 0x10},
        {0x400 | 0x2, 0x2},
    };
    // modifier() returns the lowest set modifier bit: 0x2000 | 0x40 gives 0x40. Bits 0x8, 0x100,
    // 0x200, 0x4000, 0x8000 and 0x80000000 are not counted.
    for (const Case& c : cases) EXPECT_EQ(record(1, c.flags).modifier(), c.expected) << std::hex << c.flags;
}

TEST(PaceNoteRecord, SetFlagKeepsOneExclusiveModifier) {
    PaceNoteRecord r = record(1, PaceNoteRecord::Narrows);
    // Narrows, Wideout and Maybe replace one another when set, while SoundFile and NoLink sit
    // beside the modifier.
    r.setFlag(PaceNoteRecord::Wideout);
    EXPECT_EQ(r.flags, uint32_t(PaceNoteRecord::Wideout));

    r.setFlag(PaceNoteRecord::SoundFile);
    EXPECT_EQ(r.flags, uint32_t(PaceNoteRecord::Wideout | PaceNoteRecord::SoundFile));

    r.setFlag(PaceNoteRecord::Maybe);
    EXPECT_EQ(r.flags, uint32_t(PaceNoteRecord::Maybe | PaceNoteRecord::SoundFile));

    r.setFlag(PaceNoteRecord::NoLink);
    // NoLink does not become the reported modifier.
    EXPECT_EQ(r.modifier(), uint32_t(PaceNoteRecord::Maybe));
    r.clearFlag(PaceNoteRecord::Maybe);
    EXPECT_EQ(r.flags, uint32_t(PaceNoteRecord::SoundFile | PaceNoteRecord::NoLink));
}

TEST(PaceNoteRecord, SoundIndex) {
    PaceNoteRecord setting = record(ids::SoundIndex, 0, 4);
    // On a SoundIndex record the index is the value field, and a negative index is stored as -1.
    EXPECT_EQ(setting.soundIndex(), 4);
    setting.setSoundIndex(-5);
    EXPECT_EQ(setting.value, -1);
    setting.setSoundIndex(250);
    EXPECT_EQ(setting.soundIndex(), 250);

    PaceNoteRecord plain = record(3);
    // Without SoundFile a plain record reports -1 and ignores setSoundIndex.
    EXPECT_EQ(plain.soundIndex(), -1);
    plain.setSoundIndex(2);
    EXPECT_EQ(plain.flags, 0u);

    PaceNoteRecord own = record(3, PaceNoteRecord::SoundFile | 0x80000000u);
    // With SoundFile the index goes into three flag bits from bit 16: 13 is binary 1101, its low
    // three bits give 5, stored as 0x50000.
    own.setSoundIndex(13);  // three bits
    EXPECT_EQ(own.soundIndex(), 5);
    own.setSoundIndex(-1);  // ignored
    EXPECT_EQ(own.soundIndex(), 5);
    EXPECT_EQ(own.flags, PaceNoteRecord::SoundFile | 0x50000u | 0x80000000u);
}

TEST(PaceNoteRecord, CalloutValueIsHundredthsTruncated) {
    struct Case {
        float input;
        int16_t stored;
    } cases[] = {
        {1.239f, 123}, {0.29f, 29}, {-0.29f, -29}, {-1.239f, -123}, {0.3f, 30},
        {0.1f + 0.1f + 0.1f, 30}, {250.0f, 25000}, {400.0f, 32767}, {-400.0f, -32768},
    };
    // Hundredths are truncated toward zero, so 1.239 gives 123 and -1.239 gives -123, and results
    // are clamped to the int16 range, so 400 gives 32767.
    for (const Case& c : cases) {
        PaceNoteRecord r = record(ids::CalloutTime);
        r.setCalloutValue(c.input);
        EXPECT_EQ(r.value, c.stored) << c.input;
    }
    PaceNoteRecord r = record(ids::CalloutAdjust);
    r.setCalloutValue(1.239f);
    EXPECT_FLOAT_EQ(r.calloutValue(), 1.23f);

    PaceNoteRecord call = record(ids::MediumLeft);
    // A record that is not a callout setting ignores the value and reports 0.
    call.setCalloutValue(2.0f);
    EXPECT_EQ(call.value, 0);
    EXPECT_EQ(call.calloutValue(), 0.0f);
}

// Every value the spinner offers (-250 ... 250 in steps of 0.1, as typed, as its double steps reach
// it, and every hundredth typed) stores exactly what was typed: the float form of 32.1 lies below it.
TEST(PaceNoteRecord, CalloutValueStoresTheTypedHundredthsAcrossTheSpinnersRange) {
    PaceNoteRecord r = record(ids::CalloutDistance);
    double stepped = -250.0;
    for (int tenths = -2500; tenths <= 2500; ++tenths, stepped += 0.1) {
        // Each tenth is reached three ways: divided, multiplied, and accumulated from -250 in
        // steps of 0.1. The drift of the repeated steps must not move the stored hundredths.
        for (double typed : {tenths / 10.0, tenths * 0.1, stepped}) {
            r.setCalloutValue(float(typed));
            ASSERT_EQ(r.value, tenths * 10) << typed;
        }
    }
    for (int hundredths = -25000; hundredths <= 25000; ++hundredths) {
        r.setCalloutValue(float(hundredths / 100.0));
        ASSERT_EQ(r.value, hundredths) << hundredths / 100.0;
        // A third decimal is cut, never rounded up into the next hundredth.
        const double third = (hundredths + (hundredths < 0 ? -0.9 : 0.9)) / 100.0;
        r.setCalloutValue(float(third));
        ASSERT_EQ(r.value, hundredths) << third;
    }
    // NaN, infinity and values too small to reach a hundredth all store 0.
    for (float odd : {std::nanf(""), HUGE_VALF, 1e-45f, -1e-30f}) {
        r.setCalloutValue(odd);
        EXPECT_EQ(r.value, 0) << odd;
    }
}

TEST(PaceNoteRecord, Predicates) {
    for (uint16_t id = 21; id <= 24; ++id) EXPECT_TRUE(record(id).isMarker());
    EXPECT_FALSE(record(20).isMarker());
    EXPECT_FALSE(record(25).isMarker());
    // Type 3 is not a marker, but identifier 22 in the flags is.
    EXPECT_TRUE(record(3, 0x4000 | (22u << 19)).isMarker());  // by identifier, not by type
    EXPECT_TRUE(record(ids::CalloutDistance).isCalloutSetting());
    EXPECT_FALSE(record(ids::SoundIndex).isCalloutSetting());
    EXPECT_TRUE(record(ids::RangesFile).isRangesFile());
    EXPECT_TRUE(PaceNoteRecord::isDistanceId(ids::distanceId(200)));
    // NoCall counts as a distance identifier; SoundIndex does not.
    EXPECT_TRUE(PaceNoteRecord::isDistanceId(ids::NoCall));
    EXPECT_FALSE(PaceNoteRecord::isDistanceId(ids::SoundIndex));
}

TEST(PaceNoteRecord, FileNameCharactersSitAtOffsetsTwoAndThree) {
    PaceNoteRecord r = record(ids::PacenotesFile);
    r.setNameChars('R', 'b');
    auto bytes = reinterpret_cast<const unsigned char*>(&r);
    // Offsets 2 and 3 are the bytes of the value field, which follows the 16-bit type, and
    // nameChar reads them back by index.
    EXPECT_EQ(bytes[2], 'R');
    EXPECT_EQ(bytes[3], 'b');
    EXPECT_EQ(r.nameChar(0), 'R');
    EXPECT_EQ(r.nameChar(1), 'b');
}

class SetIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        using rbr::pacenotes::config::PaceNoteDefinition;
        // Three definitions: 300 names a known standard call, MEDIUMLEFT names none, and 301 names
        // one the host table lacks.
        auto extended = std::make_shared<PaceNoteDefinition>("SQUARELEFT", 300);
        extended->standard = "90_LEFT";
        auto plain = std::make_shared<PaceNoteDefinition>("MEDIUMLEFT", ids::MediumLeft);
        auto unknownStandard = std::make_shared<PaceNoteDefinition>("ODD", 301);
        unknownStandard->standard = "NOT_A_CALL";
        store_.clear();
        store_.add({extended, plain, unknownStandard});
        // The lookup is process-wide, so TearDown clears it while store_ is still alive.
        rbr::pacenotes::setDefinitionLookup(&store_);
    }
    void TearDown() override {
        rbr::pacenotes::setDefinitionLookup(nullptr);
        testsupport::resetProcessCaches();
    }
    rbr::pacenotes::DefinitionStore store_;
};

TEST_F(SetIdTest, DefinitionWithStandardCallMakesTheRecordExtended) {
    PaceNoteRecord r = record(9, PaceNoteRecord::Narrows | PaceNoteRecord::Played, 77);
    // The record becomes extended: identifier 300 goes into the flags, type becomes the call's
    // legacy identifier, value is cleared, and Narrows and Played are kept.
    r.setId(300);
    EXPECT_EQ(r.id(), 300);
    EXPECT_EQ(r.type, ids::Left90);
    EXPECT_EQ(r.standardCall(), 0x8000u + ids::Left90);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.flags & ~uint32_t(PaceNoteRecord::StandardCall | PaceNoteRecord::ExtendedIdMask),
              uint32_t(PaceNoteRecord::Narrows | PaceNoteRecord::Played));

    r.setId(ids::MediumLeft);  // no standard call: plain again
    EXPECT_EQ(r.type, ids::MediumLeft);
    // The extended bits are cleared from the flags as well.
    EXPECT_EQ(r.flags, uint32_t(PaceNoteRecord::Narrows | PaceNoteRecord::Played));

    // The unknown call leaves the record plain with type 301 and no standard call.
    r.setId(301);  // a standard call the host does not know
    EXPECT_EQ(r.type, 301);
    EXPECT_EQ(r.standardCall(), 0u);

    r.setId(0x12345);  // only the low half is stored
    EXPECT_EQ(r.type, 0x2345);
    // The value is cleared here as well.
    EXPECT_EQ(r.value, 0);
}

}  // namespace
