#include "platform/Clock.h"

#include <time.h>

namespace rbr::platform {

uint32_t tickCount() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

bool performanceCounter(int64_t& value) {
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return false;
    value = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    return true;
}

int64_t performanceFrequency() { return 1000000000; }

LocalTime localTime() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    localtime_r(&now.tv_sec, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
            parts.tm_min,         parts.tm_sec,     int(now.tv_nsec / 1000000)};
}

}  // namespace rbr::platform
