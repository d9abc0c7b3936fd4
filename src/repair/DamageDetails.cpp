#include "repair/DamageDetails.h"

#include <cstdio>

#include "core/LogLine.h"
#include "repair/CarParts.h"

namespace rbr::repair {

namespace {

int percent(const void* block, unsigned offset) { return static_cast<int>(damageValue(block, offset) * 100.0f); }

}  // namespace

std::string DamageDetails::text(const void*) const { return {}; }

std::string TopMountDamageDetails::text(const void* block) const {
    if (!block) return {};
    const unsigned at = wheelBlockOffset(corner_);
    LogLine line;
    if (line.enabled) {
        line << "rbr::repair::TopMountDamageDetails::text() - wheel: " << corner_ << "  up: " << damageValue(block, at)
             << "  side: " << damageValue(block, at + 4);
        line.commit();
    }
    char out[64];
    std::snprintf(out, sizeof out, "up: %d side: %d", percent(block, at), percent(block, at + 4));
    return out;
}

std::string SingleValueDamageDetails::text(const void* block) const {
    return block ? std::to_string(percent(block, offset_)) : std::string();
}

SteeringRodDamageDetails::SteeringRodDamageDetails(int corner) : SingleValueDamageDetails(corner, wheelBlockOffset(corner) + 8) {}
ControlArmDamageDetails::ControlArmDamageDetails(int corner) : SingleValueDamageDetails(corner, wheelBlockOffset(corner) + 12) {}
HubDamageDetails::HubDamageDetails(int corner) : SingleValueDamageDetails(corner, wheelBlockOffset(corner) + 16) {}
DamperDamageDetails::DamperDamageDetails(int corner) : SingleValueDamageDetails(corner, damperOffset(corner)) {}

std::string EightValueDamageDetails::text(const void* block) const {
    if (!block) return {};
    std::string out;
    for (unsigned i = 0; i < 8; ++i) {
        if (i) out += ' ';
        out += std::to_string(percent(block, offset_ + 4 * i));
    }
    return out;
}

WheelDamageDetails::WheelDamageDetails(int corner)
    : EightValueDamageDetails(corner, wheelBlockOffset(corner) + kWheelValuesOffset) {}
TyreDamageDetails::TyreDamageDetails(int corner) : EightValueDamageDetails(corner, tyreBlockOffset(corner)) {}

}  // namespace rbr::repair
