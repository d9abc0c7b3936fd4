// The co-driver keeps up on the demo stages: the simulator's own driver drives each of them and the
// summary's margins show at least 95 % of the calls ending at least 1.0 s before their note. The drivers'
// speeds along a stage.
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

// Columns of a timeline as numbers, row by row; the road's last line (its clearance) is no row of them.
std::vector<std::vector<float>> numberRows(const std::string& text, const std::vector<std::string>& columns) {
    std::vector<std::vector<float>> rows;
    for (const auto& row : Tsv(text).rows()) {
        std::vector<float> values;
        for (const auto& column : columns) values.push_back(float(row.number(column)));
        if (std::none_of(values.begin(), values.end(), [](float v) { return std::isnan(v); })) rows.push_back(values);
    }
    return rows;
}

// On a demo stage's road the demo driver takes each bend at a speed its radius allows: never more than
// 8 m/s² sideways, braking no harder than 8 m/s², slow in the hairpins and fast on the straights.
TEST(Drivers, TheDemoDriverTakesTheBendsOfTheRoadAtTheirRadius) {
    GameFolder game;
    auto r = game.run("load\nstage 3\ndrive\nspeeds run.tsv\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto road = game.runProgram({"road", "3"});
    ASSERT_EQ(road.exitCode, 0) << road.err;
    const auto bends = numberRows(road.out, {"location", "curvature"});
    const auto speeds = numberRows(game.read("run.tsv"), {"location", "speed"});
    ASSERT_GT(bends.size(), 1000u);
    ASSERT_GT(speeds.size(), 1000u);
    auto speedAt = [&](float at) {
        auto it = std::lower_bound(speeds.begin(), speeds.end(), at, [](const auto& row, float x) { return row[0] < x; });
        if (it == speeds.begin() || it == speeds.end()) return 0.f;
        const auto &a = *(it - 1), &b = *it;
        return a[1] + (b[1] - a[1]) * (at - a[0]) / (b[0] - a[0]);
    };
    float sideways = 0, slowest = 1e9f, fastest = 0, hardest = 0;
    for (const auto& bend : bends) {
        const float v = speedAt(bend[0]);
        if (v <= 0) continue;
        sideways = std::max(sideways, v * v * std::fabs(bend[1]));
        if (bend[0] > 200) slowest = std::min(slowest, v), fastest = std::max(fastest, v);
    }
    // Over 5 m at least: the rows' locations are rounded to 0.1 m.
    for (size_t i = 0, j = 0; i < speeds.size(); ++i) {
        while (j < speeds.size() && speeds[j][0] < speeds[i][0] + 5) ++j;
        if (j == speeds.size()) break;
        const auto &a = speeds[i], &b = speeds[j];
        hardest = std::max(hardest, (a[1] * a[1] - b[1] * b[1]) / (2 * (b[0] - a[0])));
    }
    EXPECT_LE(sideways, 8.3f);
    EXPECT_GE(sideways, 7.0f) << "the bends are taken at their speed, not below it";
    EXPECT_LE(hardest, 8.3f);
    EXPECT_LT(slowest, 11.f) << "a hairpin of 10-15 m";
    EXPECT_GT(fastest, 40.f);
}

}  // namespace
}  // namespace simtest
