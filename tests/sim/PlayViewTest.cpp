// The picture of the stage in the window: the chase view behind the car (the road, the boards of the next
// notes, the distance posts) and the switch to the view from above. Stages with a road of their own, so
// that where things must appear on the window follows from the road.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Picture.h"
#include "SimRun.h"

namespace simtest {
namespace {

using Road = std::vector<GameFolder::RoadPoint>;

constexpr float kCentreX = 512;  // of the default 1024 x 768 window

// Straight along +x for `straight` metres, then (turn != 0) a 90 degree bend of radius 60 m to the right
// (turn 1: the heading turns toward +y) or the left (-1), then straight again, to 1000 m; a point every 5 m.
Road road(float straight, int turn) {
    Road points;
    constexpr float kRadius = 60, kArc = kRadius * 3.14159265f / 2;
    for (float d = 0; d <= 1000; d += 5) {
        float x = d, y = 0;
        if (turn != 0 && d > straight) {
            const float angle = std::min(d - straight, kArc) / kRadius, beyond = std::max(d - straight - kArc, 0.f);
            x = straight + kRadius * std::sin(angle);
            y = turn * (kRadius - kRadius * std::cos(angle) + beyond);
        }
        points.push_back({d, x, y, 0});
    }
    return points;
}

struct Placed {
    std::string kind, side, call;
    float location = 0, x = 0, y = 0;
};

// The 'view' command's lines: "board LOCATION SIDE X Y CALL" and "post LOCATION SIDE X Y".
std::vector<Placed> roadside(const std::string& out) {
    std::vector<Placed> placed;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Placed p;
        words >> p.kind;
        if (p.kind != "board" && p.kind != "post") continue;
        words >> p.location >> p.side >> p.x >> p.y >> p.call;
        placed.push_back(p);
    }
    return placed;
}

const Placed* find(const std::vector<Placed>& placed, const std::string& kind, float location) {
    for (const Placed& p : placed)
        if (p.kind == kind && std::fabs(p.location - location) < 0.05f) return &p;
    return nullptr;
}

class PlayView : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display for the window (./dev test runs this suite under xvfb-run)";
    }
    GameFolder game;
};

TEST_F(PlayView, TheChaseViewBoardsTheNotesAheadThatTheHostCallsOnTheirSideAndPostsEvery100Metres) {
    // EMPTY_CALL is one of the plug-in's own notes.
    game.addStage(71,
                  {{"START", 0}, {"FASTLEFT", 80}, {"KLEFT", 150}, {"EMPTY_CALL", 180}, {"MEDIUMRIGHT", 220},
                   {"HAIRPINRIGHT", 480}, {"FINISH", 900}},
                  road(1000, 0));
    auto r = game.run("window\nstage 71\nreport 100 20\nframes 1\nview\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("view chase\n"), std::string::npos) << r.out;
    const auto placed = roadside(r.out);

    // Behind the car (80), the plug-in's own note (180) and beyond the notes shown (480): no board.
    std::vector<std::string> boards;
    for (const Placed& p : placed)
        if (p.kind == "board") boards.push_back(p.call);
    EXPECT_EQ(boards, (std::vector<std::string>{"MEDIUMRIGHT", "KLEFT"})) << r.out;  // the farther drawn first
    const Placed* left = find(placed, "board", 150);
    const Placed* right = find(placed, "board", 220);
    ASSERT_TRUE(left && right) << r.out;
    EXPECT_EQ(left->side, "left");
    EXPECT_LT(left->x, kCentreX);
    EXPECT_EQ(right->side, "right");
    EXPECT_GT(right->x, kCentreX);
    EXPECT_GT(left->y, right->y) << "the nearer board stands lower on the window";

    // Posts from the car to 400 m ahead; farther ones higher up and nearer the middle, as on a straight road.
    const Placed* previous = nullptr;
    for (float at : {200.f, 300.f, 400.f, 500.f}) {
        const Placed* post = find(placed, "post", at);
        ASSERT_TRUE(post) << "post at " << at << "\n" << r.out;
        EXPECT_GT(post->x, kCentreX) << at;
        if (previous) {
            EXPECT_LT(post->y, previous->y) << at;
            EXPECT_LT(post->x, previous->x) << at;
        }
        previous = post;
    }
    EXPECT_FALSE(find(placed, "post", 600)) << r.out;
}

TEST_F(PlayView, TheRoadAheadAppearsOnTheSideItTurnsTo) {
    // A right-hand bend turns the heading toward +y; the view must not mirror it.
    const struct {
        const char* name;
        int turn;
    } cases[] = {{"right-hand bend", 1}, {"left-hand bend", -1}};
    for (const auto& c : cases) {
        GameFolder game;
        game.addStage(72, {{"START", 0}, {"KLEFT", 200}, {"FINISH", 900}}, road(150, c.turn));
        auto r = game.run("window\nstage 72\nreport 100 20\nframes 1\nview\n");
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
        const auto placed = roadside(r.out);
        const Placed* board = find(placed, "board", 200);  // in the bend, on its left side
        const Placed* post = find(placed, "post", 300);    // past the bend, on its right side
        ASSERT_TRUE(board && post) << c.name << "\n" << r.out;
        EXPECT_EQ(board->x > kCentreX, c.turn > 0) << c.name << " board x " << board->x;
        EXPECT_EQ(post->x > kCentreX, c.turn > 0) << c.name << " post x " << post->x;
    }
}

TEST_F(PlayView, ABoardStandsOnItsSideAsTheCarComesUpToItWhereARoadOfStraightsTurnsAtTheNote) {
    // A hairpin drawn as two straights meeting at the note: the road's heading there is already the way back.
    const Road hairpin = {{0, 0, 0, 0}, {200, 200, 0, 0}, {400, 0, -15, 0}, {1000, -600, -15, 0}};
    game.addStage(74, {{"START", 0}, {"HAIRPINLEFT", 200}, {"FINISH", 900}}, hairpin);
    auto r = game.run("window\nstage 74\nreport 150 20\nframes 1\nview\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto placed = roadside(r.out);
    const Placed* board = find(placed, "board", 200);
    ASSERT_TRUE(board) << r.out;
    EXPECT_EQ(board->side, "left");
    EXPECT_LT(board->x, kCentreX) << r.out;
}

TEST_F(PlayView, ViewSwitchesBetweenTheChaseViewAndTheViewFromAbove) {
    game.addStage(73, {{"START", 0}, {"KLEFT", 150}, {"FINISH", 900}}, road(1000, 0));
    auto r = game.run(
        "window\nstage 73\nreport 100 20\nscreenshot chase.png\n"
        "view above\nscreenshot above.png\necho == above\nview\n"
        "view chase\nframes 1\necho == chase again\nview\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto above = r.out.find("== above\n"), again = r.out.find("== chase again\n");
    ASSERT_NE(again, std::string::npos) << r.out;
    const std::string fromAbove = r.out.substr(above, again - above);
    EXPECT_NE(fromAbove.find("view above\n"), std::string::npos) << r.out;
    EXPECT_TRUE(roadside(fromAbove).empty()) << "nothing at the roadside from above\n" << r.out;
    const auto placedAgain = roadside(r.out.substr(again));
    EXPECT_TRUE(find(placedAgain, "board", 150)) << r.out;

    Picture chase, top;
    ASSERT_TRUE(readPicture(game.file("chase.png").string(), chase));
    ASSERT_TRUE(readPicture(game.file("above.png").string(), top));
    auto sky = [](std::array<uint8_t, 3> p) { return p[2] > p[0] + 30 && p[2] > p[1]; };
    auto grey = [](std::array<uint8_t, 3> p) {
        return p[0] > 70 && std::abs(p[0] - p[1]) < 15 && std::abs(p[1] - p[2]) < 15;
    };
    auto ground = [](std::array<uint8_t, 3> p) { return p[1] > p[0] && p[1] > p[2]; };
    // Behind the car: sky above the horizon, the road ahead in the middle, ground beside it.
    EXPECT_TRUE(sky(chase.at(512, 120)));
    EXPECT_TRUE(grey(chase.at(512, 400)));
    EXPECT_TRUE(ground(chase.at(900, 450)));
    // From above: no sky; the straight road runs up the middle of the window.
    EXPECT_FALSE(sky(top.at(512, 120)));
    EXPECT_TRUE(grey(top.at(512, 120)));
}

}  // namespace
}  // namespace simtest
