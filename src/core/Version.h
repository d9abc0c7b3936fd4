#pragma once

namespace rbr {

// The project version from the build (CMake's project version).
inline constexpr const char* kVersion = KORVANE_VERSION;

}  // namespace rbr
