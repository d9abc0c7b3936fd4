/*
 * Supplies the tick count, the performance counter and the local time from one nanosecond source:
 * a clock function exported by the program the module runs in, when dlsym finds one under
 * posix::kClockEntry, else the machine's monotonic clock.
 */
#include "platform/Clock.h"

#include <dlfcn.h>
#include <time.h>

#include "platform/posix/SystemClock.h"

namespace rbr::platform {

namespace {

// The clock of the program we run in, looked up once; null: the machine's.
posix::ClockEntry programClock() {
    // The static makes the lookup run once, at the first call, and every later call reuses that
    // answer.
    static const auto entry = reinterpret_cast<posix::ClockEntry>(dlsym(RTLD_DEFAULT, posix::kClockEntry));
    return entry;
}

bool nowNanos(int64_t& value) {
    if (posix::ClockEntry entry = programClock()) {
        value = entry();
        return true;
    }
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return false;
    value = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    return true;
}

}  // namespace

uint32_t tickCount() {
    int64_t nanos = 0;
    nowNanos(nanos);
    // Milliseconds truncated to 32 bits, so the count wraps every 2^32 ms, about 49.7 days; a
    // failed read leaves 0.
    return uint32_t(uint64_t(nanos) / 1000000u);
}

bool performanceCounter(int64_t& value) { return nowNanos(value); }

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
