// The roads of the demo stages and of generated ones, read back as the simulator reads them: clear of
// themselves and turning at each turn call by an angle within the call's range.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "ToolRun.h"
#include "dls/DlsBuilder.h"
#include "tools/trackgen/StageGenerator.h"
#include "tools/trackgen/CornerTable.h"
#include "world/Road.h"
#include "world/RoadClearance.h"
#include "world/TrackFile.h"

namespace fs = std::filesystem;
using korvane::tools::cornerOf;
using rbr::pacenotes::PaceNoteRecord;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kTurning = 1e-4f;  // 1/m: anything tighter than a 10 km radius is turning
constexpr double kSlack = 1.0;     // degrees the sampled road may differ from the planned angle

double wrap(double a) { return std::remainder(a, 2 * kPi); }

// A stretch of road that turns one way, and its heading change (radians, positive to the right).
struct Bend {
    float from, to;
    double angle;
};

std::vector<Bend> bends(const sim::Road& road) {
    std::vector<Bend> out;
    const auto& p = road.points();
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        if (std::fabs(p[i].curvature) <= kTurning) continue;
        const size_t first = i;
        const bool right = p[i].curvature > 0;
        while (i + 1 < p.size() && std::fabs(p[i].curvature) > kTurning && (p[i].curvature > 0) == right) ++i;
        // The heading ahead of the last turning point against the one arriving at the first, summed
        // segment by segment (a hairpin turns by up to half a circle).
        double angle = 0;
        for (size_t k = first; k < i; ++k) angle += wrap(double(p[k].heading) - p[k - 1].heading);
        out.push_back({p[first].distance, p[i - 1].distance, angle});
        --i;
    }
    return out;
}

std::string checkRoad(const std::string& file) {
    std::ostringstream problems;
    sim::Road road;
    std::vector<PaceNoteRecord> notes;
    std::string error;
    if (!road.load(file, error) || !sim::readDrivelineNotes(file, notes, error)) return error;
    const sim::Clearance clearance = sim::measureClearance(road);
    if (clearance.distance < sim::kClearance)
        problems << "parts " << clearance.distance << " m apart at " << clearance.at << " m and " << clearance.other
                 << " m\n";
    // Each turn is the first bend from its note on, after the bend of the turn before it.
    const std::vector<Bend> all = bends(road);
    size_t next = 0;
    for (const PaceNoteRecord& note : notes) {
        const auto corner = cornerOf(note);
        if (!corner.range) continue;
        while (next < all.size() && all[next].from < note.location - 5) ++next;
        if (next == all.size()) {
            problems << "no bend for the turn at " << note.location << " m\n";
            break;
        }
        const Bend& bend = all[next++];
        const double degrees = bend.angle * 180 / kPi;
        const double low = corner.range->angleLow - kSlack, high = corner.range->angleHigh + kSlack;
        if (corner.direction * degrees < low || corner.direction * degrees > high)
            problems << corner.range->call << (corner.direction < 0 ? " left" : " right") << " at " << note.location
                     << " m turns " << degrees << " degrees from " << bend.from << " to " << bend.to << " m\n";
    }
    return problems.str();
}

class StageRoad : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("korvane-roads-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(StageRoad, DemoStagesAndGeneratedOnesKeepClearAndTurnAsCalled) {
    std::vector<std::string> files;
    for (const char* stage : {"stage01", "stage02", "stage03"})
        files.push_back(std::string(KORVANE_GAME_DIR) + "/Maps/" + stage + ".dls");
    for (int seed = 1; seed <= 20; ++seed) {
        const std::string file = (folder / ("seed" + std::to_string(seed) + ".dls")).string();
        const auto made = tooltest::run("korvane-trackgen", "--seed " + std::to_string(seed) + " " + tooltest::quote(file));
        ASSERT_EQ(made.code, 0) << made.output;
        files.push_back(file);
    }
    for (const auto& file : files) EXPECT_EQ(checkRoad(file), "") << file;
}

// A small stage: one 90 right at 100 m, written with the road generated for `roadNotes` (or for its own
// notes), or over `points` (x, y every 2 m) when given.
std::string writeTrack(const fs::path& file, std::vector<PaceNoteRecord> notes,
                       const std::vector<PaceNoteRecord>& roadNotes = {}, const std::vector<float>& points = {}) {
    korvane::tools::StageOptions options;
    options.length = 600;
    auto track = korvane::tools::generateTrack(options, roadNotes.empty() ? notes : roadNotes);
    rbr::dls::DlsSetData& driveline = track.sets.at(1);
    driveline.setPaceNotes(notes);
    if (!points.empty()) {
        std::vector<uint8_t> xyz, distances;
        auto put = [](std::vector<uint8_t>& bytes, float v) {
            const auto* b = reinterpret_cast<const uint8_t*>(&v);
            bytes.insert(bytes.end(), b, b + 4);
        };
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            put(xyz, points[i]), put(xyz, points[i + 1]), put(xyz, 100.f);
            put(distances, float(i));  // 2 m apart: i / 2 points of 2 m
        }
        const int32_t count = int32_t(points.size() / 2);
        driveline.channel(rbr::dls::RealChannel) = {count, distances};
        driveline.channel(rbr::dls::AnimationChannel) = {count, xyz};
    }
    const auto image = rbr::dls::buildDlsImage(track);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), long(image.size()));
    return file.string();
}

std::vector<PaceNoteRecord> stageWith(uint16_t turn) {
    return {{21, 0, 0, 0}, {turn, 0, 0, 100}, {22, 0, 0, 600}, {24, 0, 0, 720}};
}

// What the check reports, on a road that is right and on the same road read against other calls or
// bent into a loop over itself.
TEST_F(StageRoad, TurnsOtherThanCalledAndARoadOverItselfAreReported) {
    const auto ninetyRight = stageWith(10);
    EXPECT_EQ(checkRoad(writeTrack(folder / "right.dls", ninetyRight)), "");
    const std::string flat = checkRoad(writeTrack(folder / "flat.dls", stageWith(25), ninetyRight));
    EXPECT_EQ(flat.rfind("FLAT right at 100 m turns ", 0), 0u) << flat;
    const std::string left = checkRoad(writeTrack(folder / "left.dls", stageWith(1), ninetyRight));
    EXPECT_EQ(left.rfind("90 left at 100 m turns ", 0), 0u) << left;

    // 300 m east, three quarters of a circle of 40 m to the right, then south across the first 300 m
    // (at 260 m, some 270 m before).
    std::vector<float> loop;
    double x = 0, y = 0, heading = 0;
    for (int i = 0; i <= 400; ++i) {
        loop.push_back(float(x)), loop.push_back(float(y));
        const double s = 2.0 * i;
        if (s >= 300 && heading < 1.5 * kPi) heading = std::min(1.5 * kPi, heading + 2.0 / 40);
        x += 2 * std::cos(heading), y += 2 * std::sin(heading);
    }
    const std::string crossing = checkRoad(writeTrack(folder / "loop.dls", stageWith(18), {}, loop));
    std::smatch found;
    ASSERT_TRUE(std::regex_search(crossing, found, std::regex("^parts ([0-9.]+) m apart at ([0-9.]+) m and ([0-9.]+) m")))
        << crossing;
    EXPECT_LT(std::stof(found[1]), 2.f);
    EXPECT_NEAR(std::stof(found[2]) - std::stof(found[3]), 270.f, 15.f);
}

}  // namespace
