// The three column texts of an editor row, computed from the record, its definition, the language
// strings and what follows it in the host's list.
#include <gtest/gtest.h>

#include <memory>

#include "EngineHost.h"
#include "editor/PaceNoteRow.h"

namespace enginetest {
namespace {

using rbr::pacenotes::PaceNoteRow;

TEST(PaceNoteRow, ColumnTexts) {
    testsupport::TempGameFolder game;
    writeDefinitions(game);
    game.writeLanguage("strings.ini", "[STRINGS]\nUNKNOWN=Unknown\n");
    game.writeLanguage("packages/strings.ini",
                       "[STRINGS]\nCALLOUT_TIME=Callout time\nCALLOUT_DISTANCE=Callout distance\n"
                       "CALLOUT_ADJUST=Braking\nSOUND_INDEX=Sound\nDISTANCE_CALL=Distance\nNARROWS=narrows\n"
                       "MEDIUMLEFT=Medium left\nKRIGHT=K right\nFINISH=Finish\n");
    // The definitions of pacenotes\t\turns.ini translate through their own file first.
    game.writeLanguage("pacenotes/t/turns.ini", "[STRINGS]\nHAIRPINLEFT=Hairpin left\nTWO=second take\n");
    game.writeLanguage("pacenotes/t/strings.ini", "[STRINGS]\nINTO=into\nONTO=onto\nLONG=long\nMYCALL=My call\n");
    EngineHost host;
    LoadedDefinitions definitions;

    PaceNoteRecord extended = note(0, 5000);
    extended.setId(300);
    PaceNoteRecord ownSample = note(ids::HairpinLeft, 6000, PaceNoteRecord::SoundFile);
    ownSample.setSoundIndex(1);
    PaceNoteRecord ownSampleOutOfRange = note(ids::HairpinLeft, 7000, PaceNoteRecord::SoundFile);
    ownSampleOutOfRange.setSoundIndex(5);
    const std::vector<PaceNoteRecord> list = {
        note(ids::Start, 0),
        note(ids::HairpinLeft, 1234.5f),
        note(ids::HairpinLeft, 1239, PaceNoteRecord::Long | PaceNoteRecord::NoLink),
        setting(ids::CalloutTime, 1300, 1.5f),
        setting(ids::CalloutDistance, 1301, 20),
        setting(ids::CalloutAdjust, 1302, 0.5f),
        setting(ids::SoundIndex, 1303, 2),
        note(ids::EasyRight, 1400, PaceNoteRecord::Narrows),
        note(ids::DistanceCall, 1401),
        note(ids::EasyLeft, 1631),
        note(ids::KRight, 1640),
        extended,
        ownSample,
        ownSampleOutOfRange,
        note(3999, 1000000),
        note(ids::Finish, 2000000),
    };
    host.setNotes(list);

    struct Case {
        size_t index;
        const char* location;
        const char* call;
        const char* standard;
    } cases[] = {
        {0, "0.0", "START", ""},
        {1, "1234.5", "Hairpin left into", ""},  // the next hairpin is 4.5 m on
        {2, "1239.0", "Hairpin left long*", ""},
        {3, "1300.0", "Callout time 1.5s", ""},
        {4, "1301.0", "Callout distance 20.0m", ""},
        {5, "1302.0", "Braking 0.5m/s\xC2\xB2", ""},
        {6, "1303.0", "Sound 2", ""},
        {7, "1400.0", "EASYRIGHT narrows", ""},  // the distance call is said by the note below
        {8, "1401.0", "Distance 200", ""},
        {9, "1631.0", "EASYLEFT", ""},  // 9 m on lies a call without definition
        {10, "1640.0", "K right", ""},
        {11, "5000.0", "My call", "Medium left"},
        {12, "6000.0", "Hairpin left (second take)", ""},
        {13, "7000.0", "Hairpin left ()", ""},
        {14, "1000000.0", "Unknown 3999", ""},
        {15, "2000000.0", "FINISH", ""},  // its definition's strings do not fall back to the package file
    };
    for (const auto& c : cases) {
        PaceNoteRow row(list[c.index]);
        EXPECT_EQ(row.text(PaceNoteRow::LocationColumn), c.location) << c.index;
        EXPECT_EQ(row.text(PaceNoteRow::CallColumn), c.call) << c.index;
        EXPECT_EQ(row.text(PaceNoteRow::StandardCallColumn), c.standard) << c.index;
        EXPECT_EQ(row.textColour(), list[c.index].isMarker() ? PaceNoteRow::kMarkerColour : PaceNoteRow::kNoteColour) << c.index;
    }

    // Keys count up across all rows; a changed record gets new texts on update().
    PaceNoteRow first(list[1]), second(list[1]);
    EXPECT_EQ(second.key(), first.key() + 1);
    second.record.location = 5;
    second.update();
    EXPECT_EQ(second.text(PaceNoteRow::LocationColumn), "5.0");
    EXPECT_EQ(second.text(PaceNoteRow::CallColumn), "Hairpin left");  // no longer in the host's list
}

}  // namespace
}  // namespace enginetest
