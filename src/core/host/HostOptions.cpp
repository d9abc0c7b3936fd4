#include "core/host/HostOptions.h"

#include "core/host/Host.h"

namespace rbr {

namespace {
uint32_t* optionSlot(DisplayOption option) {
    abi::HostImage* image = hostImage();
    const int index = static_cast<int>(option);
    return image && index >= 0 && index < kDisplayOptionCount ? &image->displayOptions[index] : nullptr;
}
abi::HostCar* car() {
    abi::HostImage* image = hostImage();
    return image ? image->car : nullptr;
}
}  // namespace

const char* displayOptionName(DisplayOption option) {
    static const char* const names[kDisplayOptionCount] = {
        "ShowPaceNotes3D",   "ShowPaceNotes",       "ShowDistance",     "ShowDistanceCountdown",
        "FillStack",         "ShowIngameClock",     "ShowCheckPointTimes", "ShowDriveLineBar",
        "ShowEnhancedFps",   "ShowCameraPosition",  "FullDash"};
    const int index = static_cast<int>(option);
    return index >= 0 && index < kDisplayOptionCount ? names[index] : "";
}

uint32_t displayOption(DisplayOption option) {
    uint32_t* slot = optionSlot(option);
    return slot ? *slot : 0;
}

void setDisplayOption(DisplayOption option, uint32_t value) {
    if (uint32_t* slot = optionSlot(option)) *slot = value;
}

float stageLength() {
    abi::HostStage* stage = currentStage();
    return stage ? stage->length : 0.0f;
}

float carMotion() {
    abi::HostCar* c = car();
    return c ? c->motion : 0.0f;
}

int32_t carState() {
    abi::HostCar* c = car();
    return c ? c->state : -1;
}

bool canRepositionCar() {
    abi::HostCar* c = car();
    return c && c->canReposition != 0;
}

void clearWrongWay() {
    if (abi::HostImage* image = hostImage()) {
        image->wrongWayFloat = 0.0f;
        image->wrongWayInt = 0;
    }
}

}  // namespace rbr
