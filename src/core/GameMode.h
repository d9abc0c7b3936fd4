#pragma once
// The host's game modes as its image's game-mode word holds them: the ones the plug-in and the
// simulator act on.
#include <cstdint>

namespace rbr::gamemode {

inline constexpr int32_t Menus = 0;
inline constexpr int32_t Driving = 1;
inline constexpr int32_t DrivingPaused = 2;
inline constexpr int32_t Replay = 8;
inline constexpr int32_t ReplayPaused = 9;
inline constexpr int32_t ReplayMenu = 10;
inline constexpr int32_t StageLoading = 13;

// Listeners the host added for a mode are called only while driving or replaying.
inline constexpr bool callsModeListeners(int32_t mode) { return mode == Driving || mode == Replay; }

// The plug-in's GUI is drawn and takes double-clicks only on a stage: driving, replaying and their pauses.
inline constexpr bool showsPluginGui(int32_t mode) {
    return mode == Driving || mode == DrivingPaused || mode == Replay || mode == ReplayPaused || mode == ReplayMenu;
}

}  // namespace rbr::gamemode
