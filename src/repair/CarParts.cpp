/*
 * Defines the part table and severity keys declared in the header, and classifies a run of eight
 * damage floats by their mean. classifyMean reads through damageValue in 4-byte steps, so the
 * offset must leave 32 readable bytes in the block. The damaged-object manager's tyre and wheel
 * severity slots call it with a tyre block offset or a wheel block's value offset.
 */
#include "repair/CarParts.h"

#include <initializer_list>

namespace rbr::repair {

// Corner ids follow cornerPart: corner 2's wheel is 100 + 40 + 5 = 145, so the left-back entries
// run from 141 to 151.
const CarPart kCarParts[76] = {
    {10, "radiator"}, {11, "water_pump"}, {12, "oil_pump"}, {13, "oilcooler"}, {20, "turbo"},
    {21, "turbo_hosing"}, {22, "intercooler"}, {23, "HeadGasket"}, {28, "Windshield"}, {29, "Bodywork"},
    {30, "gearbox"}, {31, "gear_act"}, {32, "clutch"}, {33, "starter"}, {34, "battery"}, {35, "hydraulics"},
    {36, "electrical"}, {37, "brakecircuit"}, {40, "LeftDoor"}, {41, "LeftDoorLock"}, {42, "RightDoor"},
    {43, "RightDoorLock"}, {44, "bonnet"}, {45, "bonnetlock"}, {46, "exhaust"}, {47, "exhaustmount"},
    {50, "FrontBumper"}, {51, "RearBumper"}, {52, "RearWing"}, {90, "FrontDiff"}, {91, "CenterDiff"},
    {92, "RearDiff"},
    {101, "damper_LF"}, {102, "driveshaft_LF"}, {103, "controlarm_LF"}, {104, "steeringrod_LF"}, {105, "wheel_LF"},
    {106, "tyre_LF"}, {107, "brakediscLF"}, {108, "brakecaliperLF"}, {109, "brakepadLF"}, {110, "TopMount_LF"},
    {111, "hubLF"},
    {121, "damper_RF"}, {122, "driveshaft_RF"}, {123, "controlarm_RF"}, {124, "steeringrod_RF"}, {125, "wheel_RF"},
    {126, "tyre_RF"}, {127, "brakediscRF"}, {128, "brakecaliperRF"}, {129, "brakepadRF"}, {130, "TopMount_RF"},
    {131, "HubRF"},
    {141, "damper_LB"}, {142, "driveshaft_LB"}, {143, "controlarm_LB"}, {144, "susparm_LR"}, {145, "wheel_LB"},
    {146, "tyre_LB"}, {147, "brakediscLB"}, {148, "brakecaliperLB"}, {149, "brakepadLB"}, {150, "TopMount_LR"},
    {151, "HubLB"},
    {161, "damper_RB"}, {162, "driveshaft_RB"}, {163, "controlarm_RB"}, {164, "susparm_RR"}, {165, "wheel_RB"},
    {166, "tyre_RB"}, {167, "brakediscRB"}, {168, "brakecaliperRB"}, {169, "brakepadRB"}, {170, "TopMount_RR"},
    {171, "HubRB"},
};

// The index is the DamageSeverity, so D_FINE through D_LOST map in order to these keys, which the
// manager looks up in the host's text table.
const char* const kSeverityKeys[5] = {"D_FINE", "D_LIGHT", "D_MED", "D_SEVERE", "D_LOST"};

DamageSeverity classifyMean(const void* block, uint32_t offset) {
    float sum = 0.0f;  // single precision, as the thresholds
    for (uint32_t i = 0; i < 8; ++i) sum += damageValue(block, offset + 4 * i);
    // Multiplying by 0.125 divides by 8 exactly in float.
    const float mean = sum * 0.125f;
    DamageSeverity severity = D_FINE;
    // A mean of 0.5 passes only 0.2 and 0.4, giving 2 (D_MED). A mean of exactly 0.4 passes only
    // 0.2, giving D_LIGHT. A NaN mean passes none, giving D_FINE.
    for (float threshold : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f})
        if (threshold < mean) ++severity;
    // A mean above 1.0 passes all five thresholds and counts to 5, which is clamped here to
    // D_LOST.
    return severity > D_LOST ? D_LOST : severity;
}

}  // namespace rbr::repair
