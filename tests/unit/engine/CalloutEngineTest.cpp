// The callout engine: sound packages and playback, the rules for what follows a call, and the per-report
// pass on a stage held by a small host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "EngineHost.h"
#include "codriver/PaceNoteHandler.h"
#include "core/Settings.h"
#include "pacenotes/SoundPackage.h"
#include "platform/Random.h"

namespace enginetest {
namespace {

using rbr::pacenotes::PaceNoteHandler;
using Strings = std::vector<std::string>;

// Each test gets a fresh game folder, host, definition set and handler; the fixture's definitions
// are the process-wide lookup until the fixture is torn down, and a test that reads again installs
// its own.
class CalloutEngine : public ::testing::Test {
protected:
    // The settings file is written before the handler is built, because a handler reads the timing
    // setting when it is constructed; built earlier it would take the default look-ahead timing.
    CalloutEngine() {
        // These cases pin the timing of old, which the setting keeps.
        game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\ncalloutTiming=fixed\n");
        // The sample files must exist before the definitions are read, because the reader loads
        // each entry's samples as it goes.
        writeDefinitions(game);
        definitions = std::make_unique<LoadedDefinitions>();
        handler = std::make_unique<PaceNoteHandler>();
    }

    // Declared first, so the folder exists before anything reads from it and is removed only after
    // the handler and definitions are gone.
    testsupport::TempGameFolder game;
    EngineHost host;
    // Built in the constructor body, after the files are written; its destructor clears the
    // process-wide lookup.
    std::unique_ptr<LoadedDefinitions> definitions;
    std::unique_ptr<PaceNoteHandler> handler;
};

// Samples keep the order of the file list: a missing or empty file leaves an empty string in its
// slot, so index 2 still means the third entry.
TEST_F(CalloutEngine, SampleFilesLoadInOrderAndMissingOrEmptyOnesKeepTheirPlace) {
    const std::string package = "Plugins/Korvane/sounds/english/male/tovik/";
    game.write(package + "a.wav", "S:a");
    game.write(package + "empty.wav", "");
    game.write(package + "sub/b.wav", "S:b");
    rbr::pacenotes::config::PaceNoteDefinition definition("X", 300);
    // A "caption::" prefix is not part of the file name, and a backslash path is found in a
    // subfolder. These four entries give "S:a", "", "", "S:b".
    definition.files = {"first::a.wav", "missing.wav", "empty.wav", "sub\\b.wav"};
    rbr::pacenotes::loadSamples(definition);
    EXPECT_EQ(definition.samples, (Strings{"S:a", "", "", "S:b"}));

    // The definition reader loads them as it reads the entries.
    auto hairpin = definitions->store.findDefinitionByName("HAIRPINLEFT");
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_TRUE(hairpin);
    EXPECT_EQ(hairpin->samples, (Strings{"S:hl0", "S:hl1", "S:hl2"}));
}

// The editor's label of a sample index and the sound played for it are the same entry, also when a file
// before it is missing; the missing one's label says so and its sound is the host's by name.
TEST_F(CalloutEngine, ASampleLabelNamesTheSampleThatIsPlayed) {
    // Only hl0 and hl2 go into the "gap" package, so sample 1 is missing there.
    for (const char* name : {"hl0", "hl2"})
        game.write(std::string("Plugins/Korvane/sounds/gap/") + name + ".wav", std::string("G:") + name);
    rbr::SoundsSetting().write("gap");
    // A new read is needed here; the fixture's store was read before the package changed.
    LoadedDefinitions reread;
    auto hairpin = reread.store.findDefinitionByName("HAIRPINLEFT");
    ASSERT_TRUE(hairpin);
    struct Case {
        int index;
        const char* caption;
        Strings played;
    } cases[] = {
        {0, "one", {"G:hl0"}},
        {1, "two (SampleMissing)", {"bank:HAIRPINLEFT"}},  // the test folder has no strings: keys show
        {2, "three", {"G:hl2"}},
    };
    // For each index, the caption and the played sound must agree. Index 1 has no file, so its
    // caption is marked missing and its sound comes from the host's bank under the definition's
    // name.
    for (const Case& c : cases) {
        EXPECT_EQ(rbr::pacenotes::sampleCaption(*hairpin, size_t(c.index)), c.caption) << c.index;
        // Cleared per case, so each case sees only its own sound.
        host.played.clear();
        handler->playIdSound(ids::HairpinLeft, c.index);
        EXPECT_EQ(host.played, c.played) << c.index;
    }
    // A random pick is always one that can be heard.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(rbr::pacenotes::pickSample(hairpin->samples, -1)->empty());
}

// Samples already in memory stay; the next read of the definitions takes the new package.
TEST_F(CalloutEngine, ANewSoundPackageTakesEffectAtTheNextRead) {
    game.write("Plugins/Korvane/sounds/other/hl0.wav", "O:hl0");
    rbr::SoundsSetting().write("other");
    // This is the fixture's store, read before the setting changed; its samples must be untouched.
    auto before = definitions->store.findDefinitionByName("HAIRPINLEFT");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->samples, (Strings{"S:hl0", "S:hl1", "S:hl2"}));

    LoadedDefinitions reread;
    auto after = reread.store.findDefinitionByName("HAIRPINLEFT");
    ASSERT_TRUE(after);
    // The new package has only hl0, so the other two slots are empty but kept.
    EXPECT_EQ(after->samples, (Strings{"O:hl0", "", ""})) << "the other two are not in the new package";
    EXPECT_EQ(before->samples, (Strings{"S:hl0", "S:hl1", "S:hl2"}));
}

// An index within range picks that sample, an index out of range falls back to 0, and a single
// sample is picked for any index. An empty list gives null.
TEST(SamplePicking, IndexRules) {
    const Strings three{"0", "1", "2"}, one{"0"};
    struct Case {
        const Strings* samples;
        int index;
        const char* expected;
    } cases[] = {{&three, 2, "2"}, {&three, 7, "0"}, {&one, -1, "0"}, {&one, 3, "0"}};
    for (const auto& c : cases) {
        const std::string* picked = rbr::pacenotes::pickSample(*c.samples, c.index);
        ASSERT_TRUE(picked);
        EXPECT_EQ(*picked, c.expected) << "index " << c.index << " of " << c.samples->size();
    }
    EXPECT_EQ(rbr::pacenotes::pickSample({}, -1), nullptr);

    // -1 among several is the runtime's rand(), never seeded by the plug-in.
    rbr::platform::seedRuntimeRandom(7);
    const int expected = rbr::platform::runtimeRandom() % 3;
    rbr::platform::seedRuntimeRandom(7);
    EXPECT_EQ(*rbr::pacenotes::pickSample(three, -1), three[expected]);
}

// The host records a bank request as "name#index" and returns "bank:name", so each case shows both
// whether the bank was asked and what was played.
TEST_F(CalloutEngine, SoundsComeFromTheDefinitionsSamplesOrElseTheHostsBankByName) {
    struct Case {
        const char* what;
        std::function<void(PaceNoteHandler&)> play;
        Strings played;
        Strings bank;
    } cases[] = {
        {"chosen sample", [](auto& h) { h.playIdSound(ids::HairpinLeft, 1); }, {"S:hl1"}, {}},
        {"definition without samples", [](auto& h) { h.playIdSound(ids::EasyLeft, -1); }, {"bank:EASYLEFT"},
         {"EASYLEFT#-1"}},
        {"identifier without definition", [](auto& h) { h.playIdSound(ids::KRight, 0); }, {}, {}},
        {"distance with definition", [](auto& h) { h.playDistanceSound(ids::distanceId(200)); }, {"S:d200"}, {}},
        {"distance without definition", [](auto& h) { h.playDistanceSound(ids::distanceId(300)); }, {"bank:300"},
         {"300#-1"}},
        {"modifier with definition", [](auto& h) { h.playModifierSound(PaceNoteRecord::Long, 0); }, {"S:long"}, {}},
        {"modifier without definition", [](auto& h) { h.playModifierSound(PaceNoteRecord::Narrows, 0); }, {}, {}},
        {"bank index beyond 0", [](auto& h) { h.playLegacySound("CARE", 5); }, {"bank:CARE"}, {"CARE#0"}},
        {"empty name", [](auto& h) { h.playSound(0, ""); }, {}, {}},
    };
    for (auto& c : cases) {
        host.played.clear();
        host.bankRequests.clear();
        // A definition with samples plays from them and never asks the bank. One without samples
        // asks with index -1, and a legacy index of 5 is asked as 0. A call with no definition
        // plays nothing, except a distance, which is asked for by its number.
        c.play(*handler);
        EXPECT_EQ(host.played, c.played) << c.what;
        EXPECT_EQ(host.bankRequests, c.bank) << c.what;
    }

    // Without a co-driver bank, the fallbacks ask nothing and play nothing.
    host.image.hasCoDriverBank = 0;
    host.played.clear();
    handler->playIdSound(ids::EasyLeft, -1);
    handler->playLegacySound("CARE", 0);
    EXPECT_TRUE(host.played.empty());
    EXPECT_TRUE(host.bankRequests.empty());
}

// What follows a call at 100 m: a link word, "and", a distance or nothing.
TEST_F(CalloutEngine, WhatFollowsACall) {
    // Id 300 is MYCALL in the test definitions; setId marks it as a standard call, and its link
    // word INTO is what is expected 5 m after the hairpin.
    PaceNoteRecord extended = note(0, 105);
    extended.setId(300);  // MYCALL: stored with its standard call, links with INTO
    ASSERT_TRUE(extended.hasFlag(PaceNoteRecord::StandardCall));
    const auto hl = [](float at, uint32_t flags = 0) { return note(ids::HairpinLeft, at, flags); };
    const auto dc = [](float at) { return note(ids::DistanceCall, at); };
    const uint32_t into = ids::Into, onto = ids::Onto, andId = ids::And, none = ids::NoCall;
    struct Case {
        const char* what;
        std::vector<PaceNoteRecord> notes;  // after START at 0
        uint32_t expected;
        bool isDistance;
        // The index of the record asked about; 0 is the START note every case begins with.
        int call = 1;
    } cases[] = {
        {"5 m: link word", {hl(100), hl(105)}, into, false},
        {"12.9 m: link word", {hl(100), hl(112.9f)}, into, false},
        {"13 m: and", {hl(100), hl(113)}, andId, false},
        {"22.9 m: and", {hl(100), hl(122.9f)}, andId, false},
        {"23 m: nothing", {hl(100), hl(123)}, none, false},
        {"40 m: nothing", {hl(100), hl(140)}, none, false},
        {"the next call's own link word", {hl(100), note(ids::EasyLeft, 104)}, onto, false},
        {"extended identifier", {hl(100), extended}, into, false},
        {"no link on the call", {hl(100, PaceNoteRecord::NoLink), hl(105)}, none, false},
        {"next call without link word", {hl(100), note(ids::FastRight, 103), hl(105)}, none, false},
        {"settings and unknown calls are passed over",
         {hl(100), setting(ids::CalloutTime, 101, 1), note(ids::KRight, 102), hl(105)}, into, false},
        {"distance 230 m: 200", {hl(100), dc(101), hl(331)}, ids::distanceId(200), true},
        {"distance 260 m: 300", {hl(100), dc(101), hl(361)}, ids::distanceId(300), true},
        {"distance 70 m", {hl(100), dc(101), hl(171)}, ids::distanceId(70), true},
        {"distance 44 m: the ranges file's 45", {hl(100), dc(101), hl(145)}, ids::distanceId(45), true},
        {"distance 20 m: and", {hl(100), dc(101), hl(121)}, andId, true},
        {"distance 8 m: nothing", {hl(100), dc(101), hl(109)}, none, true},
        {"setting notes between the call and its DISTANCE_CALL are passed over",
         {hl(100), setting(ids::CalloutAdjust, 100.5f, 5), setting(ids::CalloutTime, 100.6f, 1),
          setting(ids::CalloutDistance, 100.7f, 10), dc(101), hl(331)},
         ids::distanceId(200), true},
        {"distance from the DISTANCE_CALL itself", {hl(100), dc(101), hl(331)}, ids::distanceId(200), true, 2},
        {"no call within 1000 m", {hl(100), dc(101), hl(1200)}, none, false},
    };
    for (const auto& c : cases) {
        std::vector<PaceNoteRecord> notes{note(ids::Start, 0)};
        notes.insert(notes.end(), c.notes.begin(), c.notes.end());
        host.setNotes(notes);
        // Starts as the opposite of the expected value, so the check proves that the call writes
        // it.
        bool isDistance = !c.isDistance;
        EXPECT_EQ(handler->getDistanceCallId(host.record(c.call), isDistance), c.expected) << c.what;
        EXPECT_EQ(isDistance, c.isDistance) << c.what;
    }

    // A record that is not one of the list's own finds nothing after it.
    PaceNoteRecord copy = *host.record(1);
    // The copy's address lies outside the list, so no neighbour is found.
    EXPECT_EQ(handler->getNextCalloutPaceNote(&copy, true), nullptr);
    EXPECT_EQ(handler->getCallDistanceToNext(nullptr), 0.0f);
}

TEST_F(CalloutEngine, ANoteLeftUnplayedAmongPlayedOnesIsStillCalled) {
    // Notes 1 to 10 are all passed, and only the one at index `hole` is left unplayed; a report
    // past all of them must still call it once.
    for (int hole = 1; hole <= 10; ++hole) {
        std::vector<PaceNoteRecord> notes{note(ids::Start, 0)};
        for (int i = 1; i <= 10; ++i)
            notes.push_back(note(ids::FastRight, 10.0f * i, i == hole ? 0u : uint32_t(PaceNoteRecord::Played)));
        notes.push_back(note(ids::FastRight, 500));
        host.setNotes(notes);
        host.played.clear();
        // With the host's lead time of 0, a car at 201 to 210 m has passed notes 1 to 10, but not
        // the one at 500 m.
        host.report(200 + hole, 0);
        EXPECT_EQ(host.played, Strings{"S:fr"}) << "hole at " << hole;
        for (int i = 1; i <= 10; ++i) EXPECT_TRUE(host.record(i)->hasFlag(PaceNoteRecord::Played)) << i;
        EXPECT_FALSE(host.record(11)->hasFlag(PaceNoteRecord::Played));
    }
}

// The adjustment is v²/2a, so 30²/(2·5) = 90 m. The note at 200 m falls due at 110 m: it is called
// at 111 m but not at 100 m. Without the adjustment, 150 m is too early.
TEST_F(CalloutEngine, ABrakingDecelerationPullsCallsForwardByTheBrakingDistance) {
    // At 30 m/s braking at 5 m/s² takes 90 m.
    struct Case {
        bool adjust;
        float carAt;
        bool called;
    } cases[] = {{false, 150, false}, {true, 100, false}, {true, 111, true}};
    for (const auto& c : cases) {
        host.setNotes({note(ids::Start, 0), setting(ids::CalloutAdjust, 1, c.adjust ? 5.0f : 0.0f, true),
                       note(ids::FastRight, 200)});
        // Mode 13 resets the stage settings, so a sticky adjustment from the case before does not
        // carry over. Mode 1 returns to a mode that plays.
        host.changeMode(13);
        host.changeMode(1);
        host.played.clear();
        // A report at standstill past the setting note at 1 m applies it before the car jumps
        // ahead.
        host.report(2, 0);
        host.report(c.carAt, 30);
        EXPECT_EQ(host.played == Strings{"S:fr"}, c.called) << "adjust " << c.adjust << " at " << c.carAt;
    }
}

TEST_F(CalloutEngine, ANegativeCalloutDistanceWaitsUntilTheCarIsThere) {
    // A distance of -50 m does not put the call after the note. It plays when the car reaches 200
    // m, not at 250 m.
    host.setNotes({note(ids::Start, 0), setting(ids::CalloutDistance, 1, -50.0f), note(ids::FastRight, 200)});
    host.report(2, 0);
    host.report(199.75f, 0);
    EXPECT_TRUE(host.played.empty());
    host.report(200, 0);
    EXPECT_EQ(host.played, Strings{"S:fr"});
}

// Reversing 200 m at 4 m/s: the marks ahead are cleared, but nothing is said until the car drives forward,
// and then each note once.
TEST_F(CalloutEngine, ReversingQueuesNothingAndTheFirstForwardReportCallsWhatIsDue) {
    host.setNotes({note(ids::Start, 0), note(ids::FastRight, 100), note(ids::HairpinLeft, 200),
                   note(ids::FastRight, 300)});
    // At 250 m, the notes at 100 and 200 m have been passed; the one at 300 m has not.
    host.report(250, 0);
    ASSERT_EQ(host.played.size(), 2u);
    host.played.clear();
    // The position falls metre by metre, so each report is a move backwards, even at a positive
    // speed.
    for (float at = 249; at >= 50; at -= 1) host.report(at, 4);
    EXPECT_TRUE(host.played.empty()) << host.played.size() << " samples while reversing";
    EXPECT_FALSE(host.record(1)->hasFlag(PaceNoteRecord::Played));
    EXPECT_FALSE(host.record(2)->hasFlag(PaceNoteRecord::Played));

    // Forward again, with the host's lead time of 0: the note at 100 m is due when the car is there.
    host.report(51, 4);
    host.report(99.5f, 4);
    EXPECT_TRUE(host.played.empty());
    host.report(100, 4);
    EXPECT_EQ(host.played, Strings{"S:fr"});
    // Only the hairpin at 200 m is added, so the note at 100 m is not said twice.
    for (float at = 101; at <= 210; at += 1) host.report(at, 4);
    EXPECT_EQ(host.played.size(), 2u);
}

// The host's conversion and speed functions take the stage: they never see a null one.
TEST_F(CalloutEngine, WithoutAStageNoHostFunctionIsCalledWithANullStage) {
    // Static, because the host's functions are captureless lambdas; it is reset each run because
    // its value outlives the test.
    static int nullStageCalls;
    nullStageCalls = 0;
    host.image.functions.stageLocation = [](rbr::abi::HostStage* stage, float raw) {
        if (!stage) ++nullStageCalls;
        return (raw - 100.0f) / 4.0f;
    };
    host.image.functions.carSpeed = [](rbr::abi::HostStage* stage) {
        if (!stage) ++nullStageCalls;
        return 10.0f;
    };
    host.setNotes({note(ids::Start, 0), note(ids::FastRight, 100)});
    // Without a current stage, the report passing 100 m calls nothing and must not hand a null
    // stage to either function.
    host.image.currentStage = nullptr;
    host.report(50, 10);
    host.report(150, 10);
    EXPECT_EQ(nullStageCalls, 0);
    EXPECT_TRUE(host.played.empty());
    host.image.currentStage = &host.stage;
    // Once the stage is back, the note still unplayed at 100 m is called once.
    host.report(160, 10);
    EXPECT_EQ(host.played, Strings{"S:fr"});
    EXPECT_EQ(nullStageCalls, 0);
}

TEST_F(CalloutEngine, TheSamePositionTwiceOrASuspendedStageDoNothing) {
    host.setNotes({note(ids::Start, 0), note(ids::FastRight, 100)});
    host.report(100, 0);
    ASSERT_EQ(host.played, Strings{"S:fr"});
    // The played mark is cleared, so only the unchanged position can keep the second report
    // silent.
    host.record(1)->flags &= ~uint32_t(PaceNoteRecord::Played);
    host.report(100, 0);
    EXPECT_EQ(host.played.size(), 1u);

    host.stage.calloutSuspended = 1;
    host.report(100.25f, 0);
    EXPECT_EQ(host.played.size(), 1u);
    // Even while suspended, the position is kept, as a raw value: 100 + 4 · 100.25 = 501.
    EXPECT_EQ(handler->calloutState().lastPosition, EngineHost::raw(100.25f));
    host.stage.calloutSuspended = 0;
    host.report(100.5f, 0);
    // The note at 100 m, still unmarked, is called once the stage resumes and the position moves.
    EXPECT_EQ(host.played.size(), 2u);
}

TEST_F(CalloutEngine, LoadingAStageResetsTheSettingsButNotTheMutes) {
    host.setNotes({note(ids::Start, 0), setting(ids::CalloutTime, 10, 2.5f, true),
                   setting(ids::SoundIndex, 11, 2, true), note(ids::HairpinLeft, 15, PaceNoteRecord::NoLink)});
    host.report(20, 0);
    auto before = handler->calloutState();
    EXPECT_FLOAT_EQ(before.calloutTime, 2.5f);
    EXPECT_TRUE(before.calloutTimeSticky);
    EXPECT_EQ(before.soundIndex, 2);
    EXPECT_EQ(host.played, Strings{"S:hl2"});
    handler->setMute(true);
    handler->setMuteReplay(false);

    // Mode 8 keeps the settings; only mode 13 resets them.
    host.changeMode(8);  // other modes change nothing
    EXPECT_EQ(handler->calloutState().soundIndex, 2);
    // The reset puts the settings back to their defaults and the position to 0, but leaves both
    // mute flags as they were.
    host.changeMode(13);
    auto after = handler->calloutState();
    EXPECT_EQ(after.calloutTime, 0.0f);
    EXPECT_FALSE(after.calloutTimeSticky);
    EXPECT_EQ(after.soundIndex, -1);
    EXPECT_FALSE(after.soundIndexSticky);
    EXPECT_EQ(after.lastPosition, 0.0f);
    EXPECT_TRUE(handler->mute());
    EXPECT_FALSE(handler->muteReplay());
}

TEST_F(CalloutEngine, MutingFollowsTheGameModeAndTheReplaySettingIsStoredOnlyOnChange) {
    struct Case {
        int32_t mode;
        bool mute, muteReplay, muted;
    } cases[] = {{1, false, true, false}, {1, true, false, true}, {8, true, false, false},
                 {8, false, true, true},  {0, false, false, true}, {13, false, false, true}};
    for (const auto& c : cases) {
        host.image.gameMode = c.mode;
        handler->setMute(c.mute);
        handler->setMuteReplay(c.muteReplay);
        EXPECT_EQ(handler->isMuted(), c.muted) << "mode " << c.mode;
    }

    const std::string settings = "Plugins/Korvane/Korvane.ini";
    std::filesystem::remove(game.file(settings));
    // The last case left the replay flag false, so this call changes nothing and writes no file.
    handler->setMuteReplay(false);  // unchanged
    EXPECT_FALSE(std::filesystem::exists(game.file(settings)));
    handler->setMuteReplay(true);
    EXPECT_TRUE(rbr::MuteReplayPacenotesSetting(false).read());
    // A fresh handler reads the stored value back.
    EXPECT_TRUE(PaceNoteHandler().muteReplay());
}

}  // namespace
}  // namespace enginetest
