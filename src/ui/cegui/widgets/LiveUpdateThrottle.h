#pragma once
// Lets a live display update at most once per interval of the millisecond tick count; unsigned tick
// arithmetic, so a wrap of the counter still measures the true interval.
#include <cstdint>

namespace rbr::ui::cegui {

class LiveUpdateThrottle {
public:
    LiveUpdateThrottle(uint32_t intervalMs, uint32_t startTick) : interval_(intervalMs), last_(startTick) {}

    // True (and the tick remembered) when more than the interval has passed since the last update.
    bool due(uint32_t now) {
        if (now - last_ <= interval_) return false;
        last_ = now;
        return true;
    }

private:
    uint32_t interval_;
    uint32_t last_;
};

}  // namespace rbr::ui::cegui
