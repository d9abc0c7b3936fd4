#pragma once
// The host's game modes as its image's game-mode word holds them: the ones the plug-in and the
// simulator act on.
#include <cstdint>

namespace rbr::gamemode {

inline constexpr int32_t Menus = 0;
inline constexpr int32_t Driving = 1;
inline constexpr int32_t Replay = 8;
inline constexpr int32_t StageLoading = 13;

// Listeners the host added for a mode are called only while driving or replaying.
inline constexpr bool callsModeListeners(int32_t mode) { return mode == Driving || mode == Replay; }

}  // namespace rbr::gamemode
