/*
 * Reads the Windows clocks: the millisecond tick count, the high-resolution counter and its
 * frequency, and local time split into fields.
 */
#include "platform/Clock.h"

#include <windows.h>

namespace rbr::platform {

uint32_t tickCount() { return GetTickCount(); }

bool performanceCounter(int64_t& value) {
    LARGE_INTEGER counter;
    if (!QueryPerformanceCounter(&counter)) return false;
    value = counter.QuadPart;
    return true;
}

int64_t performanceFrequency() {
    LARGE_INTEGER frequency;
    // Zero means no counter is available, so check it before dividing by it.
    return QueryPerformanceFrequency(&frequency) ? frequency.QuadPart : 0;
}

LocalTime localTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace rbr::platform
