// The co-driver keeps up on the demo stages: the simulator's own driver drives each of them and the
// summary's margins show at least 95 % of the calls ending at least 1.0 s before their note.
#include <gtest/gtest.h>

#include <regex>

#include "SimRun.h"

namespace simtest {
namespace {

TEST(DemoStages, AtLeast95PercentOfTheCallsEndASecondBeforeTheirNote) {
    GameFolder game;
    auto r = game.run("load\nstage 1\ndrive\nstage 2\ndrive\nstage 3\ndrive\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::regex summary(
        "summary: calls ([0-9]+), [^;]*; margins of ([0-9]+) calls: median (-?[0-9.]+) s, 5th percentile (-?[0-9.]+) s, "
        "([0-9.]+) % at least 1.0 s early");
    int stages = 0;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), summary); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        ++stages;
        SCOPED_TRACE(m.str());
        EXPECT_GE(std::stoi(m[1]), 50) << "a demo stage has calls";
        // Every call but FINISH, said after the line, has a margin.
        EXPECT_EQ(std::stoi(m[2]), std::stoi(m[1]) - 1);
        EXPECT_GE(std::stod(m[3]), 1.0);
        EXPECT_GE(std::stod(m[5]), 95.0);
    }
    EXPECT_EQ(stages, 3) << r.out;
}

}  // namespace
}  // namespace simtest
