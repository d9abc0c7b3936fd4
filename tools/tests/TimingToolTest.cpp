// korvane-notes check --speed and report --png against the build's game folder (its definitions, the
// spoken voice and the demo stages), and a stage built to be too dense for the co-driver.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <random>
#include <regex>

#include "ToolRun.h"
#include "dls/DlsBuilder.h"
#include "tools/notes/SpeedProfile.h"
#include "tools/notes/StageReport.h"
#include "tools/trackgen/StageGenerator.h"

namespace fs = std::filesystem;
using rbr::pacenotes::PaceNoteRecord;
using korvane::tools::SpeedProfile;

namespace {

using tooltest::quote;

tooltest::ToolRun notes(const std::string& arguments) { return tooltest::run("korvane-notes", arguments); }

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

constexpr float kDenseEnd = 1400;

class TimingTool : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("korvane-timing-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        dense = folder / "dense.dls";
        writeStage(stageNotes());
    }
    void TearDown() override { fs::remove_all(folder); }

    // Long turns every 25 m: at 45 m/s each call and its modifier take longer to say than the car needs
    // to the next note, so the co-driver falls further behind with every call.
    static std::vector<PaceNoteRecord> stageNotes() {
        std::vector<PaceNoteRecord> records{{21, 0, 0, 0}};
        for (uint16_t kind : {uint16_t(4095), uint16_t(4094)})
            for (const auto& r : korvane::tools::fileNameRecords(kind, "Rbr.ini")) records.push_back(r);
        for (int i = 0; i < 36; ++i) records.push_back({uint16_t(i % 2 ? 7 : 4), 0, 0x400, 400.0f + 25.0f * i});
        records.push_back({22, 0, 0, kDenseEnd});
        records.push_back({24, 0, 0, kDenseEnd + 120});
        std::stable_sort(records.begin(), records.end(),
                         [](const PaceNoteRecord& a, const PaceNoteRecord& b) { return a.location < b.location; });
        return records;
    }

    void writeStage(const std::vector<PaceNoteRecord>& records) const {
        korvane::tools::StageOptions options;
        options.length = kDenseEnd;
        const auto image = rbr::dls::buildDlsImage(korvane::tools::generateTrack(options, records));
        std::ofstream(dense, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), long(image.size()));
    }

    const std::string game = "--game " + quote(KORVANE_GAME_DIR) + " ";
    fs::path folder, dense;
};

// With the timing of old and any call ending before its note taken as in time.
TEST_F(TimingTool, CheckListsTheLateNotesOfADenseStageEachWithAFix) {
    const std::string game = this->game + "--timing fixed --early 0 ";
    auto fast = notes("check " + game + "--speed 45 " + quote(dense.string()));
    EXPECT_EQ(fast.code, 1) << fast.output;
    const size_t late = count(fast.output, "\nlate: note ");
    EXPECT_GE(late, 15u) << fast.output;
    EXPECT_EQ(count(fast.output, "; fix: "), late);
    EXPECT_NE(fast.output.find("\nlate: note 44 at 1275.0 m FASTRIGHT: its call ends "), std::string::npos) << fast.output;
    // The whole run of back-to-back calls is to start earlier, from the first call at 400 m.
    EXPECT_EQ(count(fast.output, "fix: the calls from the FASTLEFT at 400.0 m on are said back to back: call them "
                                 "earlier with a sticky CALLOUT_TIME of "),
              late)
        << fast.output;
    EXPECT_NE(fast.output.find("\n" + std::to_string(late) + " of 36 calls late at 45 m/s"), std::string::npos)
        << fast.output;

    // The fix for the worst note, applied: every call of the run is in time.
    const size_t worst = fast.output.rfind("sticky CALLOUT_TIME of ");
    ASSERT_NE(worst, std::string::npos);
    const double seconds = std::stod(fast.output.substr(worst + 23));
    {
        std::vector<PaceNoteRecord> records = stageNotes();
        PaceNoteRecord setting{4085, int16_t(std::lround(seconds * 100)), 0x100, 0.1f};
        records.insert(std::upper_bound(records.begin(), records.end(), setting,
                                        [](const auto& a, const auto& b) { return a.location < b.location; }),
                       setting);
        writeStage(records);
    }
    auto fixed = notes("check " + game + "--speed 45 " + quote(dense.string()));
    EXPECT_EQ(fixed.code, 0) << "a sticky CALLOUT_TIME of " << seconds << " s\n" << fixed.output;
    writeStage(stageNotes());

    // At a walking pace every call is in time; a stricter margin makes notes late again.
    auto slow = notes("check " + game + "--speed 5 " + quote(dense.string()));
    EXPECT_EQ(slow.code, 0) << slow.output;
    EXPECT_NE(slow.output.find("0 of 36 calls late"), std::string::npos) << slow.output;
    auto strict = notes("check " + this->game + "--timing fixed --speed 5 --early 5 " + quote(dense.string()));
    EXPECT_EQ(strict.code, 1) << strict.output;

    // A speed profile that is fast where the notes are.
    const fs::path profile = folder / "speed.tsv";
    std::ofstream(profile) << "location\tspeed\n0\t5\n390\t45\n2000\t45\n";
    auto profiled = notes("check " + game + "--speed " + quote(profile.string()) + " " + quote(dense.string()));
    EXPECT_EQ(profiled.code, 1) << profiled.output;
}

// By default a call is late when it ends less than 1.0 s before its note, and the co-driver reads ahead.
// At a constant speed the car crosses the start already at 20 m/s, so a note in the first 40 m (the lead
// time) may be late: none further on is.
TEST_F(TimingTool, TheDemoStagesHaveNoLateNoteAtTheDemoSpeed) {
    for (const char* stage : {"stage01", "stage02", "stage03"}) {
        const std::string track = std::string(KORVANE_GAME_DIR) + "/Maps/" + stage + ".dls";
        auto r = notes("check --speed 20 " + quote(track));  // the demo driver's average
        EXPECT_NE(r.output.find("(a call must end 1.0 s before its note)"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("and the ahead timing"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("% at least 1.0 s early (call groups "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(", 0 after the note"), std::string::npos) << r.output;
        const std::regex late("\nlate: note [0-9]+ at ([0-9.]+) m ");
        for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), late); it != std::sregex_iterator(); ++it)
            EXPECT_LT(std::stod((*it)[1]), 40.0) << stage << "\n" << r.output;
    }
}

// The dense stage at 45 m/s: reading ahead leaves fewer calls late than the timing of old.
TEST_F(TimingTool, ReadingAheadLeavesFewerLateCallsOnADenseStage) {
    auto lateCalls = [&](const char* timing) {
        auto r = notes("check " + game + "--speed 45 --timing " + timing + " " + quote(dense.string()));
        return count(r.output, "\nlate: note ");
    };
    const size_t fixed = lateCalls("fixed"), ahead = lateCalls("ahead");
    EXPECT_GT(fixed, 0u);
    EXPECT_LT(ahead, fixed);
}

TEST_F(TimingTool, BadTimingArgumentsAreUsageErrors) {
    const std::string track = quote(dense.string());
    struct Case {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--speed 0", "above 0 m/s"},
        {"--speed nowhere.tsv", "Neither a speed"},
        {"--speed 20 --lead -1", "--lead needs seconds"},
        {"--speed 20 --early soon", "--early needs seconds"},
        {"--speed 20 --timing sometimes", "--timing is ahead or fixed"},
    };
    for (const auto& c : cases) {
        auto r = notes("check " + game + c.arguments + " " + track);
        EXPECT_EQ(r.code, 2) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << "\n" << r.output;
    }
    EXPECT_EQ(notes("list --speed 20 " + track).code, 2);
    EXPECT_EQ(notes("report " + game + track).code, 2) << "report needs --png";
}

TEST(SpeedProfiles, ConstantOrTableReadBetweenRows) {
    std::string error;
    auto constant = SpeedProfile::parse("18.5", error);
    ASSERT_TRUE(constant) << error;
    EXPECT_EQ(constant->at(1234), 18.5f);

    const fs::path file = fs::temp_directory_path() / ("korvane-speed-" + std::to_string(std::random_device{}()));
    std::ofstream(file) << "location\tspeed\r\n100\t10\n# a comment\n300\t30\n200\t40\n";
    auto table = SpeedProfile::parse(file.string(), error);
    ASSERT_TRUE(table) << error;
    struct Case {
        float at, speed;
    } cases[] = {{0, 10}, {100, 10}, {150, 25}, {250, 35}, {300, 30}, {900, 30}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(table->at(c.at), c.speed) << c.at;

    std::ofstream(file) << "location\tspeed\n100\tfast\n";
    EXPECT_FALSE(SpeedProfile::parse(file.string(), error));
    EXPECT_NE(error.find(":2: not"), std::string::npos) << error;
    std::ofstream(file) << "location\tspeed\n";
    EXPECT_FALSE(SpeedProfile::parse(file.string(), error));
    fs::remove(file);
}

// The picture read back: its size, the colour of an early and a late call at their notes, and white
// where no note is.
TEST_F(TimingTool, ReportDrawsEachCallAtItsNoteInTheColourOfItsMargin) {
    const fs::path png = folder / "dense.png";
    auto r = notes("report " + game + "--timing fixed --speed 45 " + quote(dense.string()) + " --png " +
                   quote(png.string()));
    ASSERT_EQ(r.code, 0) << r.output;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.string().c_str());
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    using Layout = korvane::tools::ReportLayout;
    EXPECT_EQ(cairo_image_surface_get_width(surface), Layout::width);
    EXPECT_EQ(cairo_image_surface_get_height(surface), Layout::height);

    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) {
        const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        return korvane::tools::Rgb{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    };
    auto same = [](korvane::tools::Rgb a, korvane::tools::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    const Layout layout{0, kDenseEnd};
    const int band = (Layout::notesTop + Layout::notesBottom) / 2;
    EXPECT_TRUE(same(pixel(layout.xOf(400), band), korvane::tools::kEarly)) << "the first call is in time";
    EXPECT_TRUE(same(pixel(layout.xOf(1275), band), korvane::tools::kLate)) << "the last call is late";
    EXPECT_TRUE(same(pixel(layout.xOf(1350), band), korvane::tools::Rgb{255, 255, 255})) << "no note there";
    // The speed line at 45 m/s: the profile's top is 50 m/s.
    const int speedY = Layout::speedBottom - (Layout::speedBottom - Layout::speedTop) * 45 / 50;
    EXPECT_TRUE(same(pixel(layout.xOf(500), speedY), korvane::tools::kSpeedLine));
    cairo_surface_destroy(surface);
}

}  // namespace
