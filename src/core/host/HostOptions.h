#pragma once
// The host's display options, which the editor's list window switches; beside Host.h in the host
// boundary, and like it neutral without a host.
#include <cstdint>

namespace rbr {

// The host's eleven display options, in the order of its table (each on when not 0).
enum class DisplayOption {
    ShowPaceNotes3D, ShowPaceNotes, ShowDistance, ShowDistanceCountdown, FillStack, ShowIngameClock,
    ShowCheckPointTimes, ShowDriveLineBar, ShowEnhancedFps, ShowCameraPosition, FullDash
};
inline constexpr int kDisplayOptionCount = 11;
// The option's name as the host and the language strings know it.
const char* displayOptionName(DisplayOption option);

uint32_t displayOption(DisplayOption option);
void setDisplayOption(DisplayOption option, uint32_t value);

}  // namespace rbr
