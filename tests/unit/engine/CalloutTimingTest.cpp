// When notes become due: the fixed timing (speed x lead time) against the look-ahead one, which also
// counts what is still being said and the calls that would pile up behind it; and the sample lengths
// the engine reads from the bytes.
#include <gtest/gtest.h>

#include <memory>

#include "EngineHost.h"
#include "codriver/PaceNoteHandler.h"
#include "core/Settings.h"
#include "pacenotes/SampleLength.h"

namespace enginetest {
namespace {

using rbr::pacenotes::CalloutTiming;
using rbr::pacenotes::PaceNoteHandler;

std::string le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// A WAV of `seconds` at 1000 bytes a second (1000 Hz, 8 bit, mono), with `extra` chunks before the
// format.
std::string wav(double seconds, const std::string& extra = "") {
    const uint32_t data = uint32_t(seconds * 1000);
    std::string body = "WAVE" + extra + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(1000, 4) + le(1000, 4) +
                       le(1, 2) + le(8, 2) + "data" + le(data, 4) + std::string(data, char(0x80));
    return "RIFF" + le(uint32_t(body.size()), 4) + body;
}

TEST(SampleLength, ReadFromTheBytes) {
    const std::string half = wav(0.5);
    std::string truncated = wav(1.0);
    truncated.resize(truncated.size() - 400);  // the header says 1 s, 0.6 s of it is there
    std::string hugeChunk = "RIFF" + le(100, 4) + "WAVE" + "LIST" + le(0xFFFFFFF0u, 4) + "xx";
    std::string noRate = wav(0.5);
    noRate.replace(noRate.find("fmt ") + 16, 4, le(0, 4));  // the byte rate
    struct Case {
        const char* what;
        std::string bytes;
        double seconds;
    } cases[] = {
        {"a plain WAV", half, 0.5},
        {"a chunk before the format, odd-sized and padded", wav(0.25, "LIST" + le(3, 4) + "abc" + std::string(1, '\0')),
         0.25},
        {"cut short: only the bytes there", truncated, 0.6},
        {"not a WAV", "S:fr", 0.0},
        {"a chunk larger than the file", hugeChunk, 0.0},
        {"no byte rate", noRate, 0.0},
        {"header only", half.substr(0, 11), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rbr::pacenotes::sampleSeconds(c.bytes.data(), c.bytes.size()), c.seconds, 1e-9) << c.what;
    EXPECT_EQ(rbr::pacenotes::sampleSeconds(nullptr, 100), 0.0);
}

// FASTRIGHT says 1.5 s, LONG 1.0 s; the host's lead time is 2 s and the car does 10 m/s, its stage
// clock running with it.
class WhenNotesAreDue : public ::testing::Test {
protected:
    WhenNotesAreDue() {
        writeDefinitions(game);
        const std::string package = "Plugins/Korvane/sounds/english/male/tovik/";
        game.write(package + "fr.wav", wav(1.5));
        game.write(package + "long.wav", wav(1.0));
        definitions = std::make_unique<LoadedDefinitions>();
        host.image.calloutLeadTime = 2.0f;
    }

    // Drives from `from` to `to` in steps of a quarter metre; the car location at which each sample
    // was handed over.
    std::vector<float> drive(float from, float to) {
        std::vector<float> at;
        for (float x = from; x <= to; x += 0.25f) {
            host.image.stageClock = x / 10.0f;
            const size_t before = host.played.size();
            host.report(x, 10.0f);
            for (size_t i = before; i < host.played.size(); ++i) at.push_back(x);
        }
        return at;
    }
    std::unique_ptr<PaceNoteHandler> handlerWith(CalloutTiming timing) {
        auto handler = std::make_unique<PaceNoteHandler>();
        handler->setCalloutTiming(timing);
        return handler;
    }

    testsupport::TempGameFolder game;
    EngineHost host;
    std::unique_ptr<LoadedDefinitions> definitions;
};

TEST_F(WhenNotesAreDue, TheSettingChoosesTheTimingWhenAStageLoads) {
    struct Case {
        const char* ini;
        CalloutTiming timing;
    } cases[] = {{"", CalloutTiming::Ahead},
                 {"calloutTiming=fixed\n", CalloutTiming::Fixed},
                 {"calloutTiming=ahead\n", CalloutTiming::Ahead},
                 {"calloutTiming=sometimes\n", CalloutTiming::Ahead}};
    for (const auto& c : cases) {
        game.write("Plugins/Korvane/Korvane.ini", std::string("[SETTINGS]\n") + c.ini);
        EXPECT_EQ(PaceNoteHandler().calloutTiming(), c.timing) << c.ini;
    }
    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\ncalloutTiming=fixed\n");
    PaceNoteHandler handler;
    EXPECT_EQ(handler.calloutTiming(), CalloutTiming::Fixed);
    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\ncalloutTiming=ahead\n");
    host.changeMode(1);
    EXPECT_EQ(handler.calloutTiming(), CalloutTiming::Fixed) << "read again only when a stage loads";
    host.changeMode(13);
    EXPECT_EQ(handler.calloutTiming(), CalloutTiming::Ahead);
}

// Three calls a second apart that each take 1.5 s: with the fixed timing each waits behind the one
// before; looking ahead, the first is read early enough for all three to start by their lead time.
TEST_F(WhenNotesAreDue, ThickNotesAreReadEarlierAndAFollowingModifierCountsToo) {
    const auto fr = [](float at, uint32_t flags = 0) { return note(ids::FastRight, at, flags); };
    struct Case {
        const char* what;
        std::vector<PaceNoteRecord> notes;
        std::vector<float> fixed, ahead;  // car locations at which the samples are handed over
    } cases[] = {
        {"three calls, 1 s apart", {fr(100), fr(110), fr(120)}, {80, 90, 100}, {70, 70, 70}},
        // 100 m apart nothing piles up: both timings call at the lead time.
        {"far apart", {fr(100), fr(200)}, {80, 180}, {80, 180}},
        // The call and its modifier end by the time the call alone would have.
        {"a call with a modifier", {fr(100, PaceNoteRecord::Long)}, {80, 80}, {70, 70}},
    };
    for (const auto& c : cases) {
        for (CalloutTiming timing : {CalloutTiming::Fixed, CalloutTiming::Ahead}) {
            std::vector<PaceNoteRecord> notes{note(ids::Start, 0)};
            notes.insert(notes.end(), c.notes.begin(), c.notes.end());
            host.setNotes(notes);
            host.played.clear();
            auto handler = handlerWith(timing);
            EXPECT_EQ(drive(50, 200), timing == CalloutTiming::Fixed ? c.fixed : c.ahead)
                << c.what << (timing == CalloutTiming::Fixed ? " (fixed)" : " (ahead)");
        }
    }
}

// What was handed over is said by the time the clock has gone on; a clock that stands still must not
// keep the co-driver reading ahead, nor must a mute that says nothing.
TEST_F(WhenNotesAreDue, TheSpeechLeftDrainsWithTheClockOrTheWayDrivenAndMutingQueuesNothing) {
    host.setNotes({note(ids::Start, 0), note(ids::FastRight, 100), note(ids::FastRight, 300)});
    auto handler = handlerWith(CalloutTiming::Ahead);
    host.image.stageClock = 0.0f;
    host.report(80, 10);
    EXPECT_FLOAT_EQ(handler->speechLeft(), 1.5f);
    host.image.stageClock = 0.5f;
    host.report(81, 10);  // half a second by the clock (0.1 s by the way)
    EXPECT_FLOAT_EQ(handler->speechLeft(), 1.0f);
    host.report(91, 10);  // the clock stands: a second by the way
    EXPECT_FLOAT_EQ(handler->speechLeft(), 0.0f);
    host.played.clear();
    for (float x = 92; x < 280; x += 1) host.report(x, 10);
    EXPECT_TRUE(host.played.empty());
    host.report(280, 10);
    EXPECT_EQ(host.played.size(), 1u) << "the far call at its lead time";

    host.setNotes({note(ids::Start, 0), note(ids::FastRight, 100), note(ids::FastRight, 110),
                   note(ids::FastRight, 120)});
    host.changeMode(13);
    handler->setCalloutTiming(CalloutTiming::Ahead);
    handler->setMute(true);
    host.changeMode(1);
    host.played.clear();
    host.report(70, 10);
    EXPECT_FALSE(host.record(1)->hasFlag(PaceNoteRecord::Played)) << "muted: no reading ahead";
    host.report(80, 10);
    EXPECT_TRUE(host.record(1)->hasFlag(PaceNoteRecord::Played));
    EXPECT_TRUE(host.played.empty());
    EXPECT_EQ(handler->speechLeft(), 0.0f);
}

// Over a stretch with no note within the look-ahead's furthest reach (45 m/s x (2 + 8) s = 450 m here)
// the queue is not looked at; once a note comes within it, all the time gone by counts, by the clock or
// by the way driven, so the far note is called at its lead time and not read ahead by a stale 1.5 s.
TEST_F(WhenNotesAreDue, SpeechQueuedBeforeALongGapIsSaidByTheNextCall) {
    struct Case {
        const char* what;
        bool clockRuns;
    } cases[] = {{"the clock runs", true}, {"the clock stands still", false}};
    for (const auto& c : cases) {
        host.setNotes({note(ids::Start, 0), note(ids::FastRight, 100), note(ids::FastRight, 700)});
        host.played.clear();
        auto handler = handlerWith(CalloutTiming::Ahead);
        host.image.stageClock = 8.0f;
        host.report(80, 10);
        ASSERT_FLOAT_EQ(handler->speechLeft(), 1.5f) << c.what;
        float calledAt = -1;
        for (float x = 81; x <= 700 && calledAt < 0; x += 1) {
            if (c.clockRuns) host.image.stageClock = x / 10.0f;
            host.report(x, 10);
            if (x == 250) {
                EXPECT_EQ(handler->speechLeft(), 0.0f) << c.what;
            }
            if (host.played.size() > 1) calledAt = x;
        }
        EXPECT_EQ(calledAt, 680) << c.what;
    }
}

// A co-driver reads the first notes while the car waits at the line: its speed, 0, says nothing of how
// soon it will be there. Standing anywhere else, nothing is read ahead.
TEST_F(WhenNotesAreDue, TheFirstNotesAreReadWhileTheCarWaitsAtTheLine) {
    struct Case {
        const char* what;
        float start, car;
        size_t ahead;  // samples handed over with the look-ahead timing (none with the fixed one)
    } cases[] = {
        // 35, 50 and 120 m ahead, the last beyond the lead time at 45 m/s but within it once the two
        // calls before it are counted; 400 m ahead is not read.
        {"at the line", 10, 10, 3},
        {"a few metres behind it", 10, 2, 3},
        {"stopped 80 m into the stage", 10, 90, 0},
    };
    for (const auto& c : cases) {
        for (CalloutTiming timing : {CalloutTiming::Fixed, CalloutTiming::Ahead}) {
            host.setNotes({note(ids::Start, c.start), note(ids::FastRight, c.car + 35), note(ids::FastRight, c.car + 50),
                           note(ids::FastRight, c.car + 120), note(ids::FastRight, c.car + 400)});
            host.played.clear();
            auto handler = handlerWith(timing);
            host.image.stageClock = 0.0f;
            host.report(c.car, 0.0f);
            EXPECT_EQ(host.played.size(), timing == CalloutTiming::Fixed ? 0u : c.ahead)
                << c.what << (timing == CalloutTiming::Fixed ? " (fixed)" : " (ahead)");
        }
    }
}

}  // namespace
}  // namespace enginetest
