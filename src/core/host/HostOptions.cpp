/*
 * Reads and writes the host's display options: one array of 32-bit words, found through the host
 * value table and indexed in DisplayOption order. Without a host, reads give 0 and writes are
 * dropped.
 */
#include "core/host/HostOptions.h"

#include "core/host/Host.h"

namespace rbr {

namespace {
uint32_t* optionSlot(DisplayOption option) {
    auto* options = hostValueAs<uint32_t>(HostValue::DisplayOptions);
    const int index = static_cast<int>(option);
    // Null when there is no host or the option lies outside the table's eleven entries.
    return options && index >= 0 && index < kDisplayOptionCount ? options + index : nullptr;
}
}  // namespace

const char* displayOptionName(DisplayOption option) {
    // Must stay in the enum's order; the array size fixes only the count.
    static const char* const names[kDisplayOptionCount] = {
        "ShowPaceNotes3D",   "ShowPaceNotes",       "ShowDistance",     "ShowDistanceCountdown",
        "FillStack",         "ShowIngameClock",     "ShowCheckPointTimes", "ShowDriveLineBar",
        "ShowEnhancedFps",   "ShowCameraPosition",  "FullDash"};
    const int index = static_cast<int>(option);
    // An out-of-range option gives an empty name.
    return index >= 0 && index < kDisplayOptionCount ? names[index] : "";
}

uint32_t displayOption(DisplayOption option) {
    uint32_t* slot = optionSlot(option);
    return slot ? *slot : 0;
}

void setDisplayOption(DisplayOption option, uint32_t value) {
    if (uint32_t* slot = optionSlot(option)) *slot = value;
}

}  // namespace rbr
