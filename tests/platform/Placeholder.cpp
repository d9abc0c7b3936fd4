/*
 * A trivial test that passes as long as this test target compiles and runs.
 */
#include <gtest/gtest.h>
TEST(Placeholder, Builds) { EXPECT_EQ(1 + 1, 2); }
