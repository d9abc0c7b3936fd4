#pragma once
// The player car's parts as the host numbers them, with the keys of their names in the host's text
// table, and the damage severities.
#include <cstdint>

namespace rbr::repair {

using CarPartId = int;
using DamageSeverity = int;

inline constexpr DamageSeverity D_FINE = 0, D_LIGHT = 1, D_MED = 2, D_SEVERE = 3, D_LOST = 4;

struct CarPart {
    CarPartId id;
    const char* key;
};

// 32 body and drive-train parts, then eleven per wheel corner (id 100 + 20 * corner + position), in
// ascending id order.
extern const CarPart kCarParts[76];
// Keys of the severity names, by severity 0..4.
extern const char* const kSeverityKeys[5];

// Wheel-corner positions of the parts that have details.
inline constexpr int kDamperPosition = 1, kControlArmPosition = 3, kPosition4 = 4, kWheelPosition = 5,
                     kTyrePosition = 6, kTopMountPosition = 10, kHubPosition = 11;
inline constexpr CarPartId cornerPart(int corner, int position) { return 100 + 20 * corner + position; }

// The damage block (floats): wheel block of 56 bytes per corner, dampers, tyre blocks of 32 bytes.
inline constexpr uint32_t wheelBlockOffset(int corner) { return 15364 + 56 * uint32_t(corner); }
inline constexpr uint32_t damperOffset(int corner) { return 15592 + 8 * uint32_t(corner); }
inline constexpr uint32_t tyreBlockOffset(int corner) { return 15620 + 32 * uint32_t(corner); }
inline constexpr uint32_t kWheelValuesOffset = 20;  // eight wheel values inside the wheel block

// The float at `offset` of a damage block.
inline float damageValue(const void* block, uint32_t offset) {
    return *reinterpret_cast<const float*>(static_cast<const uint8_t*>(block) + offset);
}

// Severity of the mean of eight values: how many of 0.2, 0.4, 0.6, 0.8, 1.0 lie strictly below it.
DamageSeverity classifyMean(const void* block, uint32_t offset);

}  // namespace rbr::repair
