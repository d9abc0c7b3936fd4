/*
 * Maps the host's text keys to the English wide strings a player sees: car parts, damage
 * severities and service headers. hostText walks the fixed table in order and returns a pointer
 * into it. The texts are string literals, so the pointer stays valid for the whole program and
 * must not be freed.
 */
#include "host/HostTexts.h"

#include <cstring>

namespace sim {

namespace {

// One table row: the host's key, compared byte for byte, and the wide text shown for it.
struct Text {
    const char* key;
    const wchar_t* text;
};

// The keys keep the host's irregular spelling; the texts are what a player reads.
constexpr Text kTexts[] = {
    {"SERV_CARPART", L"Car part"}, {"SERV_DAMAGE", L"Damage"},
    {"D_FINE", L"Fine"}, {"D_LIGHT", L"Light"}, {"D_MED", L"Medium"}, {"D_SEVERE", L"Severe"}, {"D_LOST", L"Lost"},
    {"radiator", L"Radiator"}, {"water_pump", L"Water pump"}, {"oil_pump", L"Oil pump"},
    {"oilcooler", L"Oil cooler"}, {"turbo", L"Turbo"}, {"turbo_hosing", L"Turbo hosing"},
    {"intercooler", L"Intercooler"}, {"HeadGasket", L"Head gasket"}, {"Windshield", L"Windscreen"},
    {"Bodywork", L"Bodywork"}, {"gearbox", L"Gearbox"}, {"gear_act", L"Gear actuator"}, {"clutch", L"Clutch"},
    {"starter", L"Starter motor"}, {"battery", L"Battery"}, {"hydraulics", L"Hydraulics"},
    {"electrical", L"Electrics"}, {"brakecircuit", L"Brake circuit"}, {"LeftDoor", L"Left door"},
    {"LeftDoorLock", L"Left door lock"}, {"RightDoor", L"Right door"}, {"RightDoorLock", L"Right door lock"},
    {"bonnet", L"Bonnet"}, {"bonnetlock", L"Bonnet lock"}, {"exhaust", L"Exhaust"},
    {"exhaustmount", L"Exhaust mount"}, {"FrontBumper", L"Front bumper"}, {"RearBumper", L"Rear bumper"},
    {"RearWing", L"Rear wing"}, {"FrontDiff", L"Front differential"}, {"CenterDiff", L"Centre differential"},
    {"RearDiff", L"Rear differential"},
    {"damper_LF", L"Damper LF"}, {"damper_RF", L"Damper RF"}, {"damper_LB", L"Damper LR"}, {"damper_RB", L"Damper RR"},
    {"driveshaft_LF", L"Driveshaft LF"}, {"driveshaft_RF", L"Driveshaft RF"}, {"driveshaft_LB", L"Driveshaft LR"},
    {"driveshaft_RB", L"Driveshaft RR"},
    {"controlarm_LF", L"Control arm LF"}, {"controlarm_RF", L"Control arm RF"}, {"controlarm_LB", L"Control arm LR"},
    {"controlarm_RB", L"Control arm RR"},
    {"steeringrod_LF", L"Steering rod LF"}, {"steeringrod_RF", L"Steering rod RF"},
    {"susparm_LR", L"Suspension arm LR"}, {"susparm_RR", L"Suspension arm RR"},
    {"wheel_LF", L"Wheel LF"}, {"wheel_RF", L"Wheel RF"}, {"wheel_LB", L"Wheel LR"}, {"wheel_RB", L"Wheel RR"},
    {"tyre_LF", L"Tyre LF"}, {"tyre_RF", L"Tyre RF"}, {"tyre_LB", L"Tyre LR"}, {"tyre_RB", L"Tyre RR"},
    {"brakediscLF", L"Brake disc LF"}, {"brakediscRF", L"Brake disc RF"}, {"brakediscLB", L"Brake disc LR"},
    {"brakediscRB", L"Brake disc RR"},
    {"brakecaliperLF", L"Brake caliper LF"}, {"brakecaliperRF", L"Brake caliper RF"},
    {"brakecaliperLB", L"Brake caliper LR"}, {"brakecaliperRB", L"Brake caliper RR"},
    {"brakepadLF", L"Brake pad LF"}, {"brakepadRF", L"Brake pad RF"}, {"brakepadLB", L"Brake pad LR"},
    {"brakepadRB", L"Brake pad RR"},
    {"TopMount_LF", L"Top mount LF"}, {"TopMount_RF", L"Top mount RF"}, {"TopMount_LR", L"Top mount LR"},
    {"TopMount_RR", L"Top mount RR"},
    {"hubLF", L"Hub LF"}, {"HubRF", L"Hub RF"}, {"HubLB", L"Hub LR"}, {"HubRB", L"Hub RR"},
};

}  // namespace

// Does a linear search with case-sensitive matching, so "HubRF" is found but "hubRF" is not. Wheel
// keys ending in LB or RB come back with LR or RR in the text.
const wchar_t* hostText(const char* key) {
    // strcmp needs a real string, so a null key is answered before the loop reaches it.
    if (!key) return nullptr;
    // The first row whose key equals the argument wins.
    for (const Text& t : kTexts)
        if (std::strcmp(t.key, key) == 0) return t.text;
    // An unknown key such as "hub_LF" gives null, never an empty text.
    return nullptr;
}

}  // namespace sim
