// The pace-note list reads at WCAG AA: every text colour it draws with, on the list and on the
// selection brush, at 4.5:1 or better.
#include <gtest/gtest.h>

#include "editor/ListColours.h"
#include "editor/PaceNoteRow.h"

namespace {

using namespace rbr::pacenotes::colours;
using rbr::pacenotes::PaceNoteRow;

TEST(ListColours, ContrastRatioIsTheWcagOne) {
    EXPECT_NEAR(contrastRatio(0xFF000000, 0xFFFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0xFFFFFFFF, 0xFF000000), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0xFF777777, 0xFFFFFFFF), 4.48, 0.01);  // the well-known just-too-light grey
    EXPECT_NEAR(contrastRatio(0xFF4444AA, 0xFF000000), 2.65, 0.01);  // the old call blue on black
    EXPECT_NEAR(contrastRatio(0xFF123456, 0xFF123456), 1.0, 1e-9);
}

TEST(ListColours, EveryTextReadsOnTheListAndOnTheSelection) {
    struct Text {
        const char* what;
        uint32_t colour;
    } texts[] = {{"call", PaceNoteRow::kNoteColour},  {"marker", PaceNoteRow::kMarkerColour},
                 {"location", kLocationText},         {"location of the note ahead", kAheadText}};
    struct Background {
        const char* what;
        uint32_t colour;
    } backgrounds[] = {{"list", kListBackground}, {"selection", kSelection}};
    for (const Text& t : texts)
        for (const Background& b : backgrounds)
            EXPECT_GE(contrastRatio(t.colour, b.colour), 4.5) << t.what << " on the " << b.what;
}

}  // namespace
