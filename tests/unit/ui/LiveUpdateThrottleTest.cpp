/*
 * Checks that an update is due only once more than 200 ticks have passed since the last due tick,
 * with unsigned differences across the 32-bit wrap.
 */
#include "ui/cegui/widgets/LiveUpdateThrottle.h"

#include <gtest/gtest.h>

namespace rbr::ui::cegui {
namespace {

TEST(LiveUpdateThrottle, UpdatesOnlyAfterMoreThanTheIntervalEvenAcrossATickWrap) {
    struct Case {
        const char* name;
        uint32_t start;
        uint32_t ticks[4];
        bool due[4];
    } cases[] = {
        {"exactly the interval is not enough", 1000, {1100, 1200, 1201, 1300}, {false, false, true, false}},
        {"the interval counts from the last update", 0, {250, 400, 451, 460}, {true, false, true, false}},
        {"a wrap of the tick counter", 0xFFFFFF80u, {0xFFFFFFF0u, 0x50u, 0x60u, 0x119u}, {false, true, false, true}},
    };
    // Wrap case: 0x50 - 0xFFFFFF80 is 208, so it is due; 0x119 - 0x50 is 201, so it is due again.
    for (const Case& c : cases) {
        LiveUpdateThrottle throttle(200, c.start);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(throttle.due(c.ticks[i]), c.due[i]) << c.name << ", tick " << i;
    }
}

}  // namespace
}  // namespace rbr::ui::cegui
