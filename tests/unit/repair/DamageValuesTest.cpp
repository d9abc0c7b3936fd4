// How the damage model reads the host's damage block: the tyre and wheel classification by the mean
// of eight values, and the detail texts of the suspension and wheel parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/WideText.h"
#include "repair/CarParts.h"
#include "repair/DamageDetails.h"

namespace {

using namespace rbr::repair;

struct Block {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(15748, 0);
    void set(uint32_t offset, float value) { std::memcpy(bytes.data() + offset, &value, 4); }
    void fill8(uint32_t offset, float value) {
        for (uint32_t i = 0; i < 8; ++i) set(offset + 4 * i, value);
    }
    const void* data() const { return bytes.data(); }
};

TEST(DamageClassification, MeanOfEightValuesAgainstStrictThresholds) {
    struct Case {
        float value;
        DamageSeverity expected;
    } cases[] = {
        {0.0f, D_FINE}, {0.2f, D_FINE}, {std::nextafter(0.2f, 1.0f), D_LIGHT}, {0.4f, D_LIGHT},
        {0.5f, D_MED}, {0.8f, D_SEVERE}, {std::nextafter(0.8f, 1.0f), D_LOST}, {1.5f, D_LOST}, {40.0f, D_LOST},
    };
    for (const Case& c : cases) {
        // One value of 8 times the mean and seven zeros: the single-precision sum is exact, so the mean
        // is exactly the case's value (eight equal values would round on the way).
        Block block;
        block.set(tyreBlockOffset(2) + 12, c.value * 8.0f);
        EXPECT_EQ(classifyMean(block.data(), tyreBlockOffset(2)), c.expected) << c.value;
    }
}

TEST(DamageClassification, OneBadValueCountsOnlyAnEighth) {
    Block block;
    block.set(wheelBlockOffset(1) + kWheelValuesOffset + 28, 1.0f);  // mean 0.125
    EXPECT_EQ(classifyMean(block.data(), wheelBlockOffset(1) + kWheelValuesOffset), D_FINE);
    block.set(wheelBlockOffset(1) + kWheelValuesOffset, 1.0f);  // mean 0.25
    EXPECT_EQ(classifyMean(block.data(), wheelBlockOffset(1) + kWheelValuesOffset), D_LIGHT);
}

TEST(DamageDetailsText, EachClassFormatsItsCornerTruncatedPercentages) {
    Block block;
    const int c = 3;
    block.set(wheelBlockOffset(c), 0.129f);        // top-mount up
    block.set(wheelBlockOffset(c) + 4, -0.057f);   // side: truncated toward zero
    block.set(wheelBlockOffset(c) + 8, 0.5f);      // position 4
    block.set(wheelBlockOffset(c) + 12, 0.25f);    // control arm
    block.set(wheelBlockOffset(c) + 16, 1.999f);   // hub
    block.set(damperOffset(c), 0.011f);
    for (uint32_t i = 0; i < 8; ++i) {
        block.set(wheelBlockOffset(c) + kWheelValuesOffset + 4 * i, 0.1f * float(i));
        block.set(tyreBlockOffset(c) + 4 * i, i == 0 ? 0.1f : i == 1 ? 0.2f : 0.0f);
    }
    // A neighbouring corner's values must not leak in.
    block.fill8(tyreBlockOffset(2), 0.9f);
    block.set(damperOffset(2), 0.9f);

    struct Case {
        std::unique_ptr<DamageDetails> details;
        const char* expected;
    };
    Case cases[] = {
        {std::make_unique<TopMountDamageDetails>(c), "up: 12 side: -5"},
        {std::make_unique<SteeringRodDamageDetails>(c), "50"},
        {std::make_unique<ControlArmDamageDetails>(c), "25"},
        {std::make_unique<HubDamageDetails>(c), "199"},
        {std::make_unique<DamperDamageDetails>(c), "1"},
        {std::make_unique<WheelDamageDetails>(c), "0 10 20 30 40 50 60 70"},
        {std::make_unique<TyreDamageDetails>(c), "10 20 0 0 0 0 0 0"},
        {std::make_unique<DamageDetails>(c), ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.details->text(block.data()), k.expected) << k.expected;
        EXPECT_EQ(k.details->text(nullptr), "") << "no damage block: " << k.expected;
    }
}

TEST(WideText, HostTextsBecomeUtf8) {
    EXPECT_EQ(rbr::utf8FromWide(nullptr), "");
    EXPECT_EQ(rbr::utf8FromWide(L"Wheel LF"), "Wheel LF");
    EXPECT_EQ(rbr::utf8FromWide(L"Pneu \u00e9\u20ac"), "Pneu \xc3\xa9\xe2\x82\xac");
}

}  // namespace
