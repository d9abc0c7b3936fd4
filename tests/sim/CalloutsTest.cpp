// The co-driver through the simulated game: small stages, position reports and game modes from a
// script, and what the host's sound player was handed (callouts.tsv). A tiny definition set and a
// voice of tiny synthetic WAVs stand in for the defaults, so the built-in distance numbers apply.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "SimRun.h"

namespace simtest {
namespace {

using rbr::pacenotes::PaceNoteRecord;
using Strings = std::vector<std::string>;

// The setting note: the call after it is due `metres` ahead (the next call only, unless sticky).
Note calloutDistance(float metres, bool sticky) {
    return {"CALLOUT_DISTANCE", 1, sticky ? PaceNoteRecord::Sticky : 0u, static_cast<int16_t>(metres * 100)};
}

// A mono 16-bit WAV of a short tone; the pitch makes every file's bytes different.
std::string tinyWav(int pitch) {
    const int rate = 22050, frames = 2205;
    std::string data;
    for (int i = 0; i < frames; ++i) {
        const auto s = static_cast<int16_t>(8000 * std::sin(2 * M_PI * (200 + 40 * pitch) * i / rate));
        data += static_cast<char>(s & 0xFF);
        data += static_cast<char>((s >> 8) & 0xFF);
    }
    auto word = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    return "RIFF" + word(36 + data.size(), 4) + "WAVEfmt " + word(16, 4) + word(1, 2) + word(1, 2) + word(rate, 4) +
           word(rate * 2, 4) + word(2, 2) + word(16, 2) + "data" + word(data.size(), 4) + data;
}

class Callouts : public testing::Test {
protected:
    Callouts() {
        // These cases pin the timing of old, which the setting keeps.
        game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nsounds=test\ncalloutTiming=fixed\n");
        const std::string config = "Plugins/Korvane/config/";
        game.write(config + "pacenotes/Rbr.ini", "[PACKAGE::T]\nfile=t\\package.ini\n");
        game.write(config + "pacenotes/t/package.ini", "[CATEGORY::ALL]\nfile=all.ini\n");
        game.write(config + "pacenotes/t/all.ini",
                   "[PACENOTE::HAIRPINLEFT]\nlink=INTO\nSounds=1\nSnd0=hl.wav\n"
                   "[PACENOTE::HAIRPINRIGHT]\nlink=INTO\nSounds=1\nSnd0=hr.wav\n"
                   "[PACENOTE::FASTRIGHT]\nSounds=1\nSnd0=fr.wav\n"
                   "[PACENOTE::INTO]\nSounds=1\nSnd0=into.wav\n[PACENOTE::AND]\nSounds=1\nSnd0=and.wav\n"
                   "[PACENOTE::FINISH]\nSounds=1\nSnd0=finish.wav\n[PACENOTE::LONG]\nSounds=1\nSnd0=long.wav\n");
        game.write(config + "ranges/Rbr.ini", "[PACKAGE::D]\nfile=d\\package.ini\n");
        game.write(config + "ranges/d/package.ini", "[CATEGORY::M]\nfile=m.ini\n");
        game.write(config + "ranges/d/m.ini", "[RANGE::200]\nSounds=1\nSnd0=distance_200.wav\n"
                                              "[RANGE::300]\nSounds=1\nSnd0=distance_300.wav\n");
        int pitch = 0;
        for (const char* name : {"hl", "hr", "fr", "into", "and", "finish", "distance_200", "distance_300", "long"})
            game.write(std::string("Plugins/Korvane/sounds/test/") + name + ".wav", tinyWav(++pitch));
    }

    // The samples handed to the host in the last run, as "file@car location" ("hl@150.0").
    Strings heard() const {
        Strings result;
        for (const auto& row : timeline().rows()) {
            std::string sample = row["sample"];
            if (sample.rfind("test/", 0) == 0) sample.erase(0, 5);
            if (auto wav = sample.find(".wav"); wav != std::string::npos) sample.erase(wav, 4);
            result.push_back(sample + "@" + row["location"]);
        }
        return result;
    }

    Tsv timeline() const { return Tsv(game.read("callouts.tsv")); }

    GameFolder game;
};

// Every due note is called in one report, in list order, so the sequence shows what follows each call.
TEST_F(Callouts, WhatFollowsACall) {
    const auto hl = [](float at) { return Note("HAIRPINLEFT", at); };
    struct Case {
        const char* what;
        std::vector<Note> notes;
        Strings heard;
    } cases[] = {
        {"5 m: the next call's link word", {hl(100), hl(105)}, {"hl", "into", "hl"}},
        {"12.9 m: still the link word", {hl(100), hl(112.9f)}, {"hl", "into", "hl"}},
        {"13 m: and before the next call", {hl(100), hl(113)}, {"hl", "and", "hl"}},
        {"23 m: nothing", {hl(100), hl(123)}, {"hl", "hl"}},
        {"40 m: nothing", {hl(100), hl(140)}, {"hl", "hl"}},
        {"no link word on the next call", {hl(100), {"FASTRIGHT", 105}}, {"hl", "fr"}},
        {"NoLink on the call", {{"HAIRPINLEFT", 100, PaceNoteRecord::NoLink}, hl(105)}, {"hl", "hl"}},
        {"distance call 230 m: 200", {hl(100), {"DISTANCE_CALL", 101}, hl(331)}, {"hl", "distance_200", "hl"}},
        {"distance call 260 m: 300", {hl(100), {"DISTANCE_CALL", 101}, hl(361)}, {"hl", "distance_300", "hl"}},
        // 20 m gives "and" after the call, but the DISTANCE_CALL note itself, due before the next call,
        // drops a pending "and".
        {"distance call 20 m: and, dropped by the note", {hl(100), {"DISTANCE_CALL", 101}, hl(121)}, {"hl", "hl"}},
        {"distance call 8 m: nothing", {hl(100), {"DISTANCE_CALL", 101}, hl(109)}, {"hl", "hl"}},
    };
    int number = 30;
    for (const auto& c : cases) {
        std::vector<Note> notes{{"START", 0}};
        notes.insert(notes.end(), c.notes.begin(), c.notes.end());
        notes.push_back({"FINISH", 5000});
        game.addStage(++number, notes);
        auto r = game.run("load\nstage " + std::to_string(number) + "\nreport 1000 0\ndrive 0\n");
        ASSERT_EQ(r.exitCode, 0) << c.what << "\n" << r.err;
        Strings expected;
        for (const auto& sample : c.heard) expected.push_back(sample + "@1000.0");
        EXPECT_EQ(heard(), expected) << c.what;
    }
}

TEST_F(Callouts, RunsOfReports) {
    const std::vector<Note> three = {{"START", 0}, {"FASTRIGHT", 100}, {"FASTRIGHT", 200},
                                     {"FASTRIGHT", 300}, {"FINISH", 1000}};
    struct Case {
        const char* what;
        std::vector<Note> notes;
        const char* script;  // after the stage is loaded; "report METRES SPEED"
        Strings heard;
    } cases[] = {
        {"a callout distance lasts one call",
         {{"START", 0}, calloutDistance(50, false), {"FASTRIGHT", 100}, {"FASTRIGHT", 200},
          {"FASTRIGHT", 300}, {"FINISH", 1000}},
         "report 2 0\nreport 60 0\nreport 160 0\nreport 200 0\nreport 260 0\nreport 300 0\n",
         {"fr@60.0", "fr@200.0", "fr@300.0"}},
        {"a sticky callout distance lasts",
         {{"START", 0}, calloutDistance(50, true), {"FASTRIGHT", 100}, {"FASTRIGHT", 200},
          {"FASTRIGHT", 300}, {"FINISH", 1000}},
         "report 2 0\nreport 60 0\nreport 160 0\nreport 200 0\nreport 260 0\nreport 300 0\n",
         {"fr@60.0", "fr@160.0", "fr@260.0"}},
        {"FINISH once, and only behind the car",
         {{"START", 0}, {"FASTRIGHT", 100}, {"FINISH", 200}, {"END_OF_TRACK", 300}},
         "report 150 50\nreport 199 0\nreport 201 0\nreport 250 0\nreport 301 0\n", {"fr@150.0", "finish@201.0"}},
        {"going backwards calls again only what lies ahead",
         {{"START", 0}, {"FASTRIGHT", 100}, {"HAIRPINRIGHT", 200}, {"FINISH", 1000}},
         "report 150 0\nreport 250 0\nreport 120 0\nreport 130 0\nreport 210 0\n",
         {"fr@150.0", "hr@250.0", "hr@210.0"}},
        {"a speed that is not a number calls nothing ahead", three,
         "report 50 nan\nreport 60 inf\nreport 100 0\n", {"fr@100.0"}},
        {"a position that is not a number calls nothing", three, "report nan 0\nreport 100 0\n", {"fr@100.0"}},
        {"a jump past the end calls what is left once, FINISH first", three,
         "report 150 0\nreport 5000 0\nreport 6000 0\n", {"fr@150.0", "finish@5000.0", "fr@5000.0", "fr@5000.0"}},
        {"a stage without notes", {}, "report 100 10\nreport 50 nan\nreport 99999 0\n", {}},
        {"muted while driving", three, "menu mute on\nreport 150 0\nmenu mute off\nreport 250 0\n", {"fr@250.0"}},
        {"replays are muted by default", three, "mode 8\nreport 150 0\n", {}},
        {"replays with muteReplayPacenotes off", three, "menu mute-replay off\nmode 8\nreport 150 0\n",
         {"fr@150.0"}},
        {"the menus are always muted", three, "mode 0\nreport 150 0\n", {}},
    };
    int number = 50;
    for (const auto& c : cases) {
        game.addStage(++number, c.notes);
        game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nsounds=test\ncalloutTiming=fixed\n");
        auto r = game.run("load\nstage " + std::to_string(number) + "\n" + c.script + "mode 1\ndrive 0\n");
        ASSERT_EQ(r.exitCode, 0) << c.what << "\n" << r.err;
        EXPECT_EQ(heard(), c.heard) << c.what << "\n" << r.out;
    }
}

TEST_F(Callouts, BadSampleFilesNeverStopTheCoDriver) {
    // Empty: skipped when loading, so the host's own sample of the name stands in. Not audio, or cut
    // short: handed to the host as they are, whose player copes.
    const std::string voice = "Plugins/Korvane/sounds/test/";
    game.write(voice + "hl.wav", "");
    game.write(voice + "fr.wav", "this is no audio at all");
    game.write(voice + "hr.wav", tinyWav(3).substr(0, 60));
    game.addStage(61, {{"START", 0}, {"HAIRPINLEFT", 100}, {"FASTRIGHT", 200}, {"HAIRPINRIGHT", 300},
                       {"FINISH", 5000}});
    auto r = game.run("load\nstage 61\nreport 1000 0\ndrive 0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Strings samples;
    for (const auto& s : heard()) samples.push_back(s.substr(0, s.find('@')));
    ASSERT_EQ(samples.size(), 3u) << r.out;
    EXPECT_EQ(samples[0], "bank:HAIRPINLEFT");
    EXPECT_EQ(samples[1], "fr (no audio)");
    EXPECT_EQ(samples[2].substr(0, 2), "hr");
}

TEST_F(Callouts, ADrivenStageEndsWithASummaryAndThePatchedHost) {
    game.addStage(71, {{"START", 0}, {"HAIRPINLEFT", 100}, {"HAIRPINLEFT", 105}, {"FASTRIGHT", 300},
                       {"DISTANCE_CALL", 301}, {"HAIRPINRIGHT", 531}, {"SPLIT", 550}, {"FINISH", 600}});
    auto r = game.run("load\npatches\nstage 71\npatches\ndrive\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("patch constant 28800 patched\npatch code 90 90 patched\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("summary: calls 5, links 1, distance calls 1, mutes 0; "), std::string::npos) << r.out;
    Strings samples;
    for (const auto& s : heard()) samples.push_back(s.substr(0, s.find('@')));
    EXPECT_EQ(samples, (Strings{"hl", "into", "hl", "fr", "distance_200", "hr", "finish"}));
}

// Reversing 200 m at 4 m/s used to queue a call at every report; now the co-driver waits, and the
// summary and the timeline account for every sample.
TEST_F(Callouts, ReversingQueuesNothingAndForwardCallsEachNoteOnce) {
    game.addStage(72, {{"START", 0}, {"FASTRIGHT", 100}, {"HAIRPINRIGHT", 200}, {"FASTRIGHT", 300},
                       {"FINISH", 1000}});
    std::string script = "load\nstage 72\nreport 150 0\nreport 250 0\n";
    for (int at = 249; at >= 50; --at) script += "report " + std::to_string(at) + " 4\n";
    script += "report 51 0\nreport 120 0\nreport 210 0\nreport 310 0\ndrive 0\n";
    auto r = game.run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(heard(), (Strings{"fr@150.0", "hr@250.0", "fr@120.0", "hr@210.0", "fr@310.0"}));
    EXPECT_NE(r.out.find("summary: calls 5, links 0, distance calls 0, mutes 0; "), std::string::npos) << r.out;
    for (const auto& row : timeline().rows()) EXPECT_NE(row["note"], "-") << "a sample without its note";
}

// The margin: from the end of a note's main sample to the car reaching the note. Reports come 1/60 s
// apart, the test voice's samples last 0.1 s and the host's lead time is 2 s.
TEST_F(Callouts, EveryCalledNoteHasItsMarginInTheTimelineAndTheSummary) {
    game.addStage(73, {{"START", 0}, {"HAIRPINLEFT", 100, PaceNoteRecord::Long}, {"FASTRIGHT", 160},
                       {"FASTRIGHT", 600}, {"FINISH", 5000}});
    // At 25 m/s the notes are due 50 m ahead: the hairpin (and its LONG) at 60 m, the fast right at 110 m.
    // The car stops at 170 m, short of the note at 600 m, which is called but never reached.
    std::string script = "load\nstage 73\n";
    for (int at = 60; at <= 170; ++at) script += "report " + std::to_string(at) + " 25\n";
    script += "report 560 25\ndrive 0\n";
    auto r = game.run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Tsv tsv = timeline();
    const auto& rows = tsv.rows();
    ASSERT_EQ(rows.size(), 4u) << game.read("callouts.tsv");
    struct Expected {
        const char* sample;
        double margin;  // NAN: no margin
    } expected[] = {{"test/hl.wav", 40 / 60.0 - 0.1}, {"test/long.wav", NAN}, {"test/fr.wav", 50 / 60.0 - 0.1},
                    {"test/fr.wav", NAN}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["sample"], expected[i].sample);
        if (std::isnan(expected[i].margin))
            EXPECT_EQ(rows[i]["margin"], "-") << i;
        else
            EXPECT_NEAR(rows[i].number("margin"), expected[i].margin, 0.005) << i;
    }
    EXPECT_NE(r.out.find("; margins of 2 calls: median 0.65 s, 5th percentile 0.57 s, 0.0 % at least 1.0 s early"),
              std::string::npos)
        << r.out;
}

// EMPTY_CALL of the default set says nothing: its own silent sample, never the host's bank.
TEST(DefaultVoice, EmptyCallSaysNothing) {
    GameFolder game;
    game.addStage(74, {{"START", 0}, {"EMPTY_CALL", 100}, {"FINISH", 5000}});
    auto r = game.run("load\nstage 74\nreport 150 0\ndrive 0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string tsv = game.read("callouts.tsv");
    EXPECT_EQ(tsv.find("bank:"), std::string::npos) << tsv;
    EXPECT_NE(tsv.find("english/male/tovik/silence.wav"), std::string::npos) << tsv;
}

TEST_F(Callouts, ThePlayerSavesExportsAndImportsThroughTheEditor) {
    game.addStage(81, {{"START", 0}, {"HAIRPINLEFT", 100}, {"FASTRIGHT", 200}, {"FINISH", 300}});
    const std::string track = game.read("Maps/stage81.dls");
    auto r = game.run(
        "load\nstage 81\nmenu export-btb notes.ini\nmenu export-tsv notes.tsv\nmenu remove-all\nnotes\n"
        "menu import-btb notes.ini\nnotes\nmenu save\nstage 81\nnotes\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string out = r.out;
    for (const char* message : {"[Korvane] Save BTB file: Pace notes saved as a BTB file",
                                "[Korvane] Export TSV file: Pace notes exported as a TSV file",
                                "[Korvane] Read BTB file: Pace notes read from the BTB file",
                                "[Korvane] Save to track file: Pace notes saved into the track file"})
        EXPECT_NE(out.find(message), std::string::npos) << message << "\n" << out;
    // Removed down to the markers, read back from the BTB file, saved, and loaded again with the stage.
    EXPECT_NE(out.find("notes 2\n"), std::string::npos) << out;
    const auto reloaded = out.rfind("notes ");
    EXPECT_EQ(out.substr(reloaded, 8), "notes 12") << out.substr(reloaded);  // START, 8 file-name records, 2 calls, FINISH
    EXPECT_NE(out.find("HAIRPINLEFT", reloaded), std::string::npos);
    EXPECT_NE(game.read("notes.tsv").find("HAIRPINLEFT"), std::string::npos);
    EXPECT_EQ(game.read("Plugins/Korvane/backup/stage81.dls"), track);

    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nsounds=test\nenableGUI=0\n");
    r = game.run("load\nstage 81\nmenu export-btb other.ini\nmenu nonsense\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("menu export-btb: editor not available"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("menu: unknown action or argument"), std::string::npos) << r.err;
}

// A BTB file with markers only would leave the stage without a note: the import says so and the
// stage's notes, and what a save then stores, stay as they were.
TEST_F(Callouts, AnImportWithoutNotesIsRefusedAndTheStageKeepsItsNotes) {
    game.addStage(82, {{"START", 0}, {"HAIRPINLEFT", 100}, {"FASTRIGHT", 200}, {"FINISH", 300}});
    game.write("markers.ini", "[PACENOTES]\ncount=2\n[P0]\ntype=21\ndistance=0\nflag=0\n"
                              "[P1]\ntype=22\ndistance=300\nflag=0\n");
    auto r = game.run("load\nstage 82\nnotes\nmenu import-btb markers.ini\nnotes\nmenu save\nstage 82\nnotes\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[Korvane] Read BTB file: Could not read the BTB file: the file holds no pace notes other "
                         "than markers, so nothing was changed"),
              std::string::npos)
        << r.out;
    // The count before the import, after it, and after a save and a new load of the stage.
    Strings counts;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("notes ", 0) == 0) counts.push_back(line);
    ASSERT_EQ(counts.size(), 3u) << r.out;
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], "notes 12") << r.out;  // START, 8 file-name records, 2 calls, FINISH
    EXPECT_EQ(r.out.find("notes 2\n"), std::string::npos) << r.out;
}

// An import says what happened: with no stage loaded nothing can take the notes, and a file that is not
// there is named as not found; neither is reported as read.
TEST_F(Callouts, AnImportWithoutAStageOrWithoutItsFileSaysSo) {
    game.addStage(81, {{"START", 0}, {"HAIRPINLEFT", 100}, {"FASTRIGHT", 200}, {"FINISH", 300}});
    game.write("notes.ini", "[PACENOTES]\ncount=1\n[P0]\ntype=7\ndistance=150\nflag=0\n");
    auto r = game.run("load\nmode 1\nmenu import-btb notes.ini\necho == stage\nstage 81\nnotes\n"
                      "menu import-btb gone.ini\nnotes\n");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("[Korvane] Read BTB file: Could not read the BTB file: no stage is loaded, so nothing was "
                         "changed"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("[Korvane] Read BTB file: Could not read the BTB file: gone.ini was not found"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Pace notes read from the BTB file"), std::string::npos) << r.out;
    const size_t stage = r.out.find("== stage");
    ASSERT_NE(stage, std::string::npos);
    const size_t first = r.out.find("\nnotes ", stage), second = r.out.find("\nnotes ", first + 1);
    ASSERT_NE(second, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(first, r.out.find('\n', first + 1) - first),
              r.out.substr(second, r.out.find('\n', second + 1) - second))
        << "the stage keeps its notes";
}

}  // namespace
}  // namespace simtest
