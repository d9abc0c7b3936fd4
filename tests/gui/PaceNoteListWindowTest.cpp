// The pace-note list window on the null renderer over a stand-in host's stage: the list follows the
// manager's rows and events, its title marks, its buttons and the note ahead of the car.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeHost.h"
#include "GuiEnvironment.h"
#include "editor/PaceNoteManager.h"
#include "ui/cegui/pacenotes/PaceNoteListWindow.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/RbrMultiColumnList.h"

namespace guitest {
namespace {

using rbr::pacenotes::PaceNoteManager;
using rbr::pacenotes::PaceNoteRecord;
using rbr::ui::cegui::PaceNoteListWindow;

// Note type ids for the host's records; the record of type kPacenotesFile at location 0 never
// becomes a row, so the fixture's six host records show as five rows.
constexpr uint16_t kHairpinLeft = 0, kFastRight = 7, kStart = 21, kFinish = 22, kPacenotesFile = 4095;

// Every test starts from the same host state: stage 7, 900 m long, five notes plus the file
// record, and a two-frame recorded run. SetUp calls manager().start() only after the host is
// filled, so the manager and the list read those records. TearDown empties the host and starts the
// manager again, so the singleton manager and window carry no rows into the next test.
class ListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile("Maps/tracks.ini", "[Map07]\nTrackName=Maps\\track07\n");
        stage().number = 7;
        stage().length = 900;
        fakeHost().setStageNotes({{kStart, 0, 0, 0}, {kHairpinLeft, 0, 0, 100}, {kFastRight, 0, 0, 300},
                                  {kHairpinLeft, 0, 0, 500}, {kFinish, 0, 0, 800}, {kPacenotesFile, 0, 0, 0}});
        fakeHost().image.currentStage = &stage();
        frames_[1].location = 900;  // a recorded run to the end: room for added notes
        fakeHost().image.frames = frames_;
        fakeHost().image.frameCount = 2;
        manager().start();
    }
    void TearDown() override {
        fakeHost().image.currentStage = nullptr;
        fakeHost().image.frames = nullptr;
        fakeHost().image.frameCount = 0;
        fakeHost().clearStageNotes();
        manager().start();
    }
    // The host's image points into this array, so TearDown must set that pointer to null before
    // the fixture is destroyed; frames_[0] stays zero-initialised at location 0.
    rbr::abi::HostFrame frames_[2]{};
    static rbr::abi::HostStage& stage() { return fakeHost().stage; }
    static PaceNoteManager& manager() { return PaceNoteManager::getInstance(); }
    static PaceNoteListWindow& window() { return PaceNoteListWindow::getInstance(); }
    static rbr::ui::cegui::RbrMultiColumnList& list() { return *window().list(); }
    static std::string cellText(unsigned row, unsigned column) {
        // Rows count from the top of the list, so row 0 is the farthest note; the item is read
        // without a null check, so row and column must exist.
        return list().getItemAtGridReference(CEGUI::MCLGridRef(row, column))->getText().c_str();
    }
    static CEGUI::Colour locationColour(unsigned row) {
        // Column 0 holds the location cell, which this cast takes to be a ListboxTextItem; its
        // top-left colour stands for the whole text.
        auto* item = static_cast<CEGUI::ListboxTextItem*>(list().getItemAtGridReference(CEGUI::MCLGridRef(row, 0)));
        return item->getTextColours().d_top_left;
    }
    static std::string title() { return window().frame()->getText().c_str(); }
    // The add and delete buttons carry the panel's name in their own: "pnlCarPosition/btnAdd".
    static CEGUI::Window* button(const char* name) {
        CEGUI::Window* client = window().frame()->getChild("clientWindow");
        // Only direct children of clientWindow are searched, matched on the full name; throwing
        // instead of returning null makes a renamed button fail with its name.
        for (size_t i = 0; i < client->getChildCount(); ++i)
            if (client->getChildAtIdx(i)->getName() == name) return client->getChildAtIdx(i);
        throw std::runtime_error(std::string("no button ") + name);
    }
    static void click(const char* name) {
        CEGUI::Window* button = ListWindow::button(name);
        CEGUI::WindowEventArgs args(button);
        // The clicked event is fired in the PushButton namespace without mouse input, so the
        // window's subscribed handler runs as it would on a real click.
        button->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
    }
};

// Rows sort by descending location: 800, 500, 300, 100, 0. The title starts with "=" while nothing
// has changed, followed by the tracks.ini TrackName with ".dls" and the row count in parentheses.
TEST_F(ListWindow, ShowsTheStagesNotesFarthestFirstWithoutTheFileRecords) {
    ASSERT_EQ(list().getRowCount(), 5u);
    const char* expected[] = {"800.0", "500.0", "300.0", "100.0", "0.0"};
    for (unsigned row = 0; row < 5; ++row) EXPECT_EQ(cellText(row, 0), expected[row]) << row;
    EXPECT_EQ(title(), "=Maps\\track07.dls (5)");
    EXPECT_EQ(locationColour(0),
              CEGUI::Colour(0xFFFFFFFF))
        << "the marker's location is drawn white until the highlight says otherwise";
}

// Row 2 is the fast right at 300 m, and row 1 is the hairpin left at 500 m. After the type
// changes, both rows show the same call text, and the title's first character turns to "*".
TEST_F(ListWindow, ApplyAddAndDeleteKeepTheRowsTextsCurrentAndMarkTheTitle) {
    const std::string before = cellText(2, 1);  // the fast right at 300 m
    list().setItemSelectState(CEGUI::MCLGridRef(2, 0), true);
    ASSERT_NE(manager().selectedRow(), 0);
    ASSERT_EQ(manager().mode(), PaceNoteManager::ModeEdit);
    PaceNoteRecord changed = manager().current();
    changed.type = kHairpinLeft;
    manager().setCurrent(changed);
    manager().apply();
    EXPECT_EQ(cellText(2, 1), cellText(1, 1)) << "the changed row reads as the other hairpin left";
    EXPECT_NE(cellText(2, 1), before);
    EXPECT_EQ(title().substr(0, 1), "*");

    manager().prepareAdd();  // after the selected note: 300.1 m
    manager().apply();
    ASSERT_EQ(list().getRowCount(), 6u);
    EXPECT_EQ(cellText(2, 0), "300.1");
    EXPECT_TRUE(list().isItemSelected(CEGUI::MCLGridRef(2, 0)));

    // A deleted row's place goes to the next row, which is selected; a marker cannot be deleted.
    list().clearAllSelections();
    // Row 1 is the hairpin left at 500 m; deleting it moves the 300.1 m note up into row 1.
    list().setItemSelectState(CEGUI::MCLGridRef(1, 0), true);
    click("pnlCarPosition/btnDelete");
    ASSERT_EQ(list().getRowCount(), 5u);
    EXPECT_EQ(cellText(1, 0), "300.1");
    list().clearAllSelections();
    list().setItemSelectState(CEGUI::MCLGridRef(0, 0), true);  // FINISH
    EXPECT_TRUE(button("pnlCarPosition/btnDelete")->isDisabled());
    click("pnlCarPosition/btnDelete");
    EXPECT_EQ(list().getRowCount(), 5u);
    // The add brought the host's list to seven records and the delete took it back to six.
    EXPECT_EQ(fakeHost().stageNotes().size(), 6u) << "five shown notes and the file record in the host's list";
}

// The buttons are enabled by hand first; with no row selected, a click only disables the button
// and changes neither the rows nor the manager's browse mode.
TEST_F(ListWindow, NothingSelectedAddAndDeleteOnlyDisableThemselves) {
    list().clearAllSelections();
    for (const char* path : {"pnlCarPosition/btnAdd", "pnlCarPosition/btnDelete"}) {
        button(path)->enable();
        click(path);
        EXPECT_TRUE(button(path)->isDisabled()) << path;
    }
    EXPECT_EQ(list().getRowCount(), 5u);
    EXPECT_EQ(manager().mode(), PaceNoteManager::ModeBrowse);
}

TEST_F(ListWindow, TheNoteAheadOfTheCarIsGreenAndOnlyIt) {
    // The identity stub makes the car position passed to onCarPosition the same as a stage
    // location.
    fakeHost().image.functions.stageLocation = [](rbr::abi::HostStage*, float raw) { return raw; };
    // At 250 m the nearest note ahead is the one at 300 m, which is row 2.
    window().onCarPosition(250);
    window().highlight();
    const CEGUI::Colour green(0, 1, 0, 1), white(1, 1, 1, 1);
    for (unsigned row = 0; row < 5; ++row)
        EXPECT_EQ(locationColour(row),
                  row == 2 ? green : white)
            << cellText(row, 0);
    window().onCarPosition(850);  // every note behind the car
    window().highlight();
    for (unsigned row = 0; row < 5; ++row)
        EXPECT_EQ(locationColour(row), white);
    // The stub is removed so later tests do not run this lambda.
    fakeHost().image.functions.stageLocation = nullptr;
}

}  // namespace
}  // namespace guitest
