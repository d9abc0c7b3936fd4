/*
 * Builds the detail texts. Each class only chooses an offset into the damage block, set by the
 * corner's wheel, damper or tyre block. percent then turns the float there into a truncated
 * percentage. The manager calls text() with its current damage block, which stays null until a
 * driving or replay game mode sets it.
 */
#include "repair/DamageDetails.h"

#include <cmath>

#include "core/LogLine.h"
#include "core/NumberRange.h"
#include "repair/CarParts.h"

namespace rbr::repair {

namespace {

// The host's value as a truncated percentage; a value that is no number shows as "?".
std::string percent(const void* block, unsigned offset) {
    // For example, 0.376 becomes about 37.6 and is shown as 37. The isfinite check keeps NaN and
    // infinity away from the integer conversion.
    const float value = damageValue(block, offset) * 100.0f;
    return std::isfinite(value) ? std::to_string(clampToInt32(value)) : "?";
}

}  // namespace

// The base class ignores the block, so a part without an override shows no text.
std::string DamageDetails::text(const void*) const { return {}; }

std::string TopMountDamageDetails::text(const void* block) const {
    if (!block) return {};
    const unsigned at = wheelBlockOffset(corner_);
    LogLine line;
    // The raw floats are formatted only when the line is enabled.
    if (line.enabled) {
        line << "rbr::repair::TopMountDamageDetails::text() - wheel: " << corner_ << "  up: " << damageValue(block, at)
             << "  side: " << damageValue(block, at + 4);
        line.commit();
    }
    // "up" is the first float of the wheel block and "side" is the next one.
    return "up: " + percent(block, at) + " side: " + percent(block, at + 4);
}

std::string SingleValueDamageDetails::text(const void* block) const {
    return block ? percent(block, offset_) : std::string();
}

// The three wheel-block single values sit at bytes 8, 12 and 16, ahead of the eight wheel values
// at 20. For example, corner 1's hub reads 15364 + 56 + 16 = 15436.
SteeringRodDamageDetails::SteeringRodDamageDetails(int corner) : SingleValueDamageDetails(corner, wheelBlockOffset(corner) + 8) {}
ControlArmDamageDetails::ControlArmDamageDetails(int corner) : SingleValueDamageDetails(corner, wheelBlockOffset(corner) + 12) {}
HubDamageDetails::HubDamageDetails(int corner) : SingleValueDamageDetails(corner, wheelBlockOffset(corner) + 16) {}
DamperDamageDetails::DamperDamageDetails(int corner) : SingleValueDamageDetails(corner, damperOffset(corner)) {}

std::string EightValueDamageDetails::text(const void* block) const {
    if (!block) return {};
    std::string out;
    for (unsigned i = 0; i < 8; ++i) {
        // The separator goes only between values, so there is no leading or trailing space.
        if (i) out += ' ';
        out += percent(block, offset_ + 4 * i);
    }
    return out;
}

WheelDamageDetails::WheelDamageDetails(int corner)
    : EightValueDamageDetails(corner, wheelBlockOffset(corner) + kWheelValuesOffset) {}
TyreDamageDetails::TyreDamageDetails(int corner) : EightValueDamageDetails(corner, tyreBlockOffset(corner)) {}

}  // namespace rbr::repair
