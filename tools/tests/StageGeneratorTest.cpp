/*
 * Checks the stage generator through its notes and the DLS image built from them. The same options
 * must give the same bytes, and another seed must give other bytes. Each demo stage's notes must
 * be ordered, framed by start and end records, name their definition file, and space their calls
 * as an author would. The image is read back with DlsFile and must hold every segment, every
 * channel kind and the notes byte for byte. The extended calls must match the default definitions,
 * and tracks.ini must name the stages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "dls/DlsBuilder.h"
#include "dls/DlsFile.h"
#include "core/Settings.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/config/DefinitionFiles.h"
#include "tools/trackgen/StageGenerator.h"

using namespace korvane::tools;
using rbr::dls::DlsFile;

namespace {

// A record marked with flag 0x4000 carries its real id in flag bits 19 to 30, so flags of 0x4000 |
// (40 << 19) give 40. Any other record's id is its type.
uint16_t idOf(const PaceNoteRecord& r) { return (r.flags & 0x4000) ? uint16_t((r.flags >> 19) & 0xFFF) : r.type; }

// Joins the characters packed two per record into the values of every note with this id, low byte
// first. A value with 'R' in the low byte and 'b' in the high byte adds "Rb". A zero low byte
// skips the record, and a zero high byte adds only one character.
std::string fileName(const std::vector<PaceNoteRecord>& notes, uint16_t kind) {
    std::string name;
    for (const auto& r : notes) {
        if (idOf(r) != kind) continue;
        const char first = char(uint16_t(r.value) & 0xFF), second = char(uint16_t(r.value) >> 8);
        if (!first) continue;
        name += first;
        if (second) name += second;
    }
    return name;
}

// The generated notes are passed into generateTrack, so the image holds the same notes the other
// tests inspect.
std::vector<uint8_t> image(const StageOptions& options) {
    return rbr::dls::buildDlsImage(generateTrack(options, generateNotes(options)));
}

TEST(StageGenerator, SameSeedSameFileOtherSeedOtherFile) {
    StageOptions a{7, 3000.0f, "Rbr.ini", true};
    StageOptions b = a;
    b.seed = 8;
    EXPECT_EQ(image(a), image(a));
    EXPECT_NE(image(a), image(b));
}

TEST(StageGenerator, NotesReadLikeAStage) {
    for (const auto& stage : demoStages()) {
        SCOPED_TRACE(stage.file);
        const auto notes = generateNotes(stage.options);
        ASSERT_FALSE(notes.empty());
        EXPECT_TRUE(std::is_sorted(notes.begin(), notes.end(),
                                   [](const auto& x, const auto& y) { return x.location < y.location; }));
        // The start record keeps its legacy type, and the last record is checked by id, since it
        // may be extended.
        EXPECT_EQ(notes.front().type, 21);
        EXPECT_EQ(notes.front().location, 0.0f);
        EXPECT_EQ(idOf(notes.back()), 24);
        EXPECT_EQ(fileName(notes, 4095), "Rbr.ini");
        EXPECT_EQ(fileName(notes, 4094), "Rbr.ini");

        std::map<uint16_t, int> ids;
        int extended = 0, modified = 0;
        for (const auto& r : notes) {
            ++ids[idOf(r)];
            // An extended record keeps a legacy call of 32 or below in its type, for hosts that
            // read only that, while its real id lies above 32.
            if (r.flags & 0x4000) {
                ++extended;
                EXPECT_LE(r.type, 32) << "the host plays a legacy call";
                EXPECT_GT(idOf(r), 32);
            }
            if (r.flags & 0x24F7) ++modified;
            EXPECT_EQ(r.flags & 0x80000200u, 0u);
        }
        EXPECT_EQ(ids[22], 1);
        EXPECT_EQ(ids[23], 2);
        EXPECT_GT(ids[13], 0);
        EXPECT_GT(extended, 5);
        EXPECT_GT(modified, 10);
        // About one call per 25-150 m: far fewer notes than metres / 25.
        EXPECT_GE(notes.size(), size_t(stage.options.length / 150));
        EXPECT_LE(notes.size(), size_t(stage.options.length / 25));
        // The finish is looked up by type 22, which appears exactly once as checked above.
        const auto finish = std::find_if(notes.begin(), notes.end(), [](const auto& r) { return r.type == 22; });
        EXPECT_EQ(finish->location, stage.options.length);

        // As an author places them: two calls in a row are joined by a link word (at most 22 m apart, and
        // at most three in a run) or far enough apart to be said one by one; a distance call stands in
        // front of a long straight that ends in a call.
        std::vector<PaceNoteRecord> calls;
        // Calls are the notes below id 4074, other than the start, finish and end records 21 to 24
        // and the distance call 13.
        for (const auto& r : notes)
            if (idOf(r) < 4074 && (idOf(r) < 21 || idOf(r) > 24) && idOf(r) != 13) calls.push_back(r);
        int joined = 0;
        std::vector<float> apart;
        // The counter holds the joined gaps in the current run, so a third gap of 22 m or less
        // fails. Calls at 100, 115, 130 and 145 m give three such gaps, and the third fails. Any
        // larger gap resets the run and must be at least 25 m.
        for (size_t i = 0; i + 1 < calls.size(); ++i) {
            const float gap = calls[i + 1].location - calls[i].location;
            if (gap <= 22.0f) {
                EXPECT_LE(++joined, 2) << "a run of joined calls at " << calls[i].location;
                continue;
            }
            joined = 0;
            EXPECT_GE(gap, 25.0f) << "too close to say apart, too far to join, at " << calls[i].location;
            apart.push_back(gap);
        }
        // After sorting, the element at size / 2 is the median, or the upper middle one when the
        // count is even.
        std::sort(apart.begin(), apart.end());
        EXPECT_GE(apart[apart.size() / 2], 45.0f);
        EXPECT_LE(apart[apart.size() / 2], 110.0f);
        // Each distance call must come at least 150 m before the first call after it.
        for (size_t i = 0; i < notes.size(); ++i) {
            if (idOf(notes[i]) != 13) continue;
            const auto next = std::find_if(calls.begin(), calls.end(),
                                           [&](const auto& c) { return c.location > notes[i].location; });
            ASSERT_NE(next, calls.end()) << "a distance call with no call after it";
            EXPECT_GE(next->location - notes[i].location, 150.0f);
        }
    }
}

TEST(StageGenerator, TrackFileHasEverySegmentAndTheNotes) {
    const auto& stage = demoStages().front();
    const auto notes = generateNotes(stage.options);
    const auto bytes = image(stage.options);
    DlsFile file("generated.dls");
    ASSERT_TRUE(file.loadImage(bytes.data(), bytes.size()));
    // Every top-level segment type from TriggerData to Names is expected exactly once.
    for (int32_t t = rbr::dls::TriggerData; t <= rbr::dls::Names; ++t) {
        SCOPED_TRACE(file.typeName(t));
        EXPECT_EQ(file.segment({t, 0, 0, 0})->count, 1);
    }
    std::map<int32_t, int> channels;
    // Counts how many animation sets fill each channel kind, so the size of the map is the number
    // of kinds used at least once.
    for (int32_t set = 0; set < file.setCount(); ++set)
        for (int32_t c = rbr::dls::SigTriggerData; c <= rbr::dls::RallySchoolData; ++c)
            if (file.segment({rbr::dls::AnimationSets, set, c, 0})->count > 0) ++channels[c];
    EXPECT_EQ(channels.size(), 8u) << "every channel kind is used somewhere";
    EXPECT_EQ(file.findSet("Driveline"), 1);
    const auto stored = file.paceNotes();
    ASSERT_EQ(stored.size(), notes.size());
    // The stored notes must match the generated ones exactly, byte for byte, not just in count.
    EXPECT_EQ(std::memcmp(stored.data(), notes.data(), notes.size() * sizeof(PaceNoteRecord)), 0);
}

// The generator's extended calls are those of the default definition set, with their standard calls.
TEST(StageGenerator, ExtendedCallsAreThoseOfTheDefaultDefinitions) {
    // The definitions are read from the source data folder, and the host folder is reset
    // afterwards so later tests do not read from it.
    rbr::setHostFolder(KORVANE_SOURCE_DATA);
    rbr::pacenotes::config::PaceNoteDefinitions definitions;
    rbr::pacenotes::config::DefinitionFiles::instance().read(4095, "Rbr.ini", definitions);
    rbr::setHostFolder("");
    ASSERT_FALSE(definitions.empty());
    // All three extended lists are gathered, and each call must be found by name with the same id
    // and a standard call of the same name.
    std::vector<ExtendedCall> calls = extendedLeftTurns();
    calls.insert(calls.end(), extendedRightTurns().begin(), extendedRightTurns().end());
    calls.insert(calls.end(), extendedHazards().begin(), extendedHazards().end());
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        const auto found = std::find_if(definitions.begin(), definitions.end(),
                                        [&](const auto& d) { return d->name == call.name; });
        ASSERT_NE(found, definitions.end());
        EXPECT_EQ((*found)->id, call.id);
        EXPECT_EQ((*found)->standard, rbr::pacenotes::PaceNoteIds::instance().nameOf(call.standard, ""));
    }
}

TEST(StageGenerator, TracksIniNamesEveryStage) {
    const std::string ini = tracksIni(demoStages());
    // Each check includes the newlines, so the key must sit directly under its section header.
    EXPECT_NE(ini.find("[General]\nDriveLineExt=dls\n"), std::string::npos);
    EXPECT_NE(ini.find("[Map01]\nTrackName=Maps\\stage01\n"), std::string::npos);
    EXPECT_NE(ini.find("[Map03]\nTrackName=Maps\\stage03\n"), std::string::npos);
}

}  // namespace
