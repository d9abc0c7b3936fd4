#pragma once
// Clocks: tick count, performance counter, local time.
#include <cstdint>

namespace rbr::platform {

uint32_t tickCount();                     // milliseconds, wraps after 49.7 days
bool performanceCounter(int64_t& value);  // false when unavailable
int64_t performanceFrequency();           // counts per second

struct LocalTime {
    int year, month, day, hour, minute, second, milliseconds;
};
LocalTime localTime();

}  // namespace rbr::platform
