/*
 * A test that always passes, keeping the unit target built and run.
 */
#include <gtest/gtest.h>
TEST(UnitPlaceholder, Builds) { EXPECT_EQ(1 + 1, 2); }
