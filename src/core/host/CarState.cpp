/*
 * Each function reads one host value through hostValueAs and falls back to a neutral result (0, -1
 * or false) when that value is not placed; clearWrongWay writes whichever of its two values
 * exists.
 */
#include "core/host/CarState.h"

#include "core/host/Host.h"

namespace rbr {

float stageLength() {
    const float* at = hostValueAs<float>(HostValue::StageLength);
    return at ? *at : 0.0f;
}

float carMotion() {
    const float* at = hostValueAs<float>(HostValue::CarMotion);
    return at ? *at : 0.0f;
}

int32_t carState() {
    const int32_t* at = hostValueAs<int32_t>(HostValue::CarState);
    return at ? *at : -1;
}

bool canRepositionCar() {
    const int32_t* at = hostValueAs<int32_t>(HostValue::CanRepositionCar);
    return at && *at != 0;
}

void clearWrongWay() {
    if (auto* f = hostValueAs<float>(HostValue::WrongWayFloat)) *f = 0.0f;
    if (auto* i = hostValueAs<int32_t>(HostValue::WrongWayInt)) *i = 0;
}

}  // namespace rbr
