// The co-driver keeps up on the demo stages: the simulator's own driver drives each of them and the
// summary's margins show at least 95 % of the calls ending at least 1.0 s before their note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The speed along the stage written as a profile: the demo driver slows for the hairpin, the fast one
// runs flat out at up to 45 m/s.
TEST(Drivers, SpeedsWritesTheRunAsAProfileForEachDriver) {
    GameFolder game;
    game.addStage(80, {{"START", 0}, {"HAIRPINLEFT", 600}, {"FINISH", 1200}});
    struct Case {
        const char* driver;
        float lowest, highest;  // m/s after the first 300 m
    } cases[] = {{"demo", 7, 50}, {"fast", 45, 45}};
    for (const auto& c : cases) {
        auto r = game.run(std::string("load\ndriver ") + c.driver + "\nstage 80\ndrive\nspeeds run.tsv\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Tsv run(game.read("run.tsv"));
        EXPECT_EQ(run.columns(), (std::vector<std::string>{"location", "speed"}));
        double last = -1, lowest = 1e9, highest = 0;
        for (const auto& row : run.rows()) {
            const double at = row.number("location"), speed = row.number("speed");
            ASSERT_FALSE(std::isnan(at) || std::isnan(speed)) << row["location"] << " " << row["speed"];
            EXPECT_GE(at, last + 1.0) << "rows a metre apart at least, ascending";
            last = at;
            if (at < 300) continue;
            lowest = std::min(lowest, speed);
            highest = std::max(highest, speed);
        }
        EXPECT_GT(run.rows().size(), 500u) << c.driver;
        EXPECT_NEAR(lowest, c.lowest, 0.5f) << c.driver;
        EXPECT_LE(highest, c.highest + 0.01f) << c.driver;
    }
    auto r = game.run("load\ndriver slow\nspeeds x.tsv\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("usage: driver demo|fast"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace simtest
