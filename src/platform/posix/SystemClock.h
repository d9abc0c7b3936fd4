#pragma once
// The clock the posix backend of platform/Clock.h reads: the program that plays the system (the host
// simulator) may keep one of its own, so that the plug-in's time and the host's are the same script-
// driven clock; it exports kClockEntry. Without one the backend reads the machine's monotonic clock.
#include <cstdint>

namespace rbr::platform::posix {

// extern "C" int64_t KorvaneClockNanos(): nanoseconds of a monotonic clock, exported by that program.
inline constexpr const char* kClockEntry = "KorvaneClockNanos";
using ClockEntry = int64_t (*)();

}  // namespace rbr::platform::posix
