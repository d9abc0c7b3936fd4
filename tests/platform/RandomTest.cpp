#include <gtest/gtest.h>

#include "platform/Random.h"

namespace rbr::platform {
namespace {

// The Windows runtime's well-known first values after seed 1; the posix backend must give the same.
TEST(RuntimeRandom, FollowsTheWindowsRuntimesSequence) {
    seedRuntimeRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(runtimeRandom(), value);
    seedRuntimeRandom(1);
    EXPECT_EQ(runtimeRandom(), 41);
}

}  // namespace
}  // namespace rbr::platform
