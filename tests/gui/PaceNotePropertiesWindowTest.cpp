// The pace-note properties window on the null renderer over a stand-in host's stage: the category pages
// built from a small definition set, the controls editing the manager's record, Apply, Add and Cancel.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "FakeHost.h"
#include "GuiEnvironment.h"
#include "editor/PaceNoteManager.h"
#include "ui/cegui/widgets/GridPanel.h"
#include "ui/cegui/pacenotes/PaceNotePropertiesWindow.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/RbrSpinner.h"

namespace guitest {
namespace {

using rbr::pacenotes::PaceNoteManager;
using rbr::pacenotes::PaceNoteRecord;
using rbr::ui::cegui::PaceNotePropertiesWindow;
using rbr::ui::cegui::RbrSpinner;
namespace ids = rbr::pacenotes::ids;

// The ids come from the definitions namespace, so the host records and the manager's checks use
// the same values.
constexpr uint16_t kHairpinLeft = ids::HairpinLeft, kEasyLeft = ids::EasyLeft, kFastRight = ids::FastRight,
                   kStart = ids::Start, kFinish = ids::Finish;

// Three pages: TURNS (EASYLEFT shares HAIRPINLEFT's column, so it starts the second band), the
// modifiers (LONG has no column and is left out) and NOTES with the setting notes.
void writeDefinitionSet() {
    writeFile("Plugins/Korvane/config/pacenotes/Props.ini", "[PACKAGE::P]\nfile=p\\package.ini\n");
    writeFile("Plugins/Korvane/config/pacenotes/p/package.ini",
              "[CATEGORY::TURNS]\nfile=turns.ini\n[CATEGORY::MODIFIER]\nfile=mods.ini\n"
              "[CATEGORY::NOTES]\nfile=notes.ini\n");
    // Each sound entry holds a label, then "::", then a file; the sample box shows the label (test
    // 329 expects "open (missing)" for the second one).
    writeFile("Plugins/Korvane/config/pacenotes/p/turns.ini",
              "[PACENOTE::HAIRPINLEFT]\ncolumn=0\nSounds=2\nSnd0=tight::h0.wav\nSnd1=open::h1.wav\n"
              "[PACENOTE::FASTRIGHT]\ncolumn=1\nSounds=0\n[PACENOTE::EASYLEFT]\ncolumn=0\nSounds=0\n");
    // SOUND_FILE in column 2 gets a combobox in the cell below it, and LONG has no column line.
    writeFile("Plugins/Korvane/config/pacenotes/p/mods.ini",
              "[PACENOTE::NARROWS]\ncolumn=0\n[PACENOTE::WIDEOUT]\ncolumn=1\n[PACENOTE::SOUND_FILE]\ncolumn=2\n"
              "[PACENOTE::LONG]\n");
    // SOUND_INDEX gets a spinner in the cell below it, and CALLOUT_TIME sits in column 1 beside
    // it.
    writeFile("Plugins/Korvane/config/pacenotes/p/notes.ini",
              "[PACENOTE::SOUND_INDEX]\ncolumn=0\n[PACENOTE::CALLOUT_TIME]\ncolumn=1\n");
}

// The stage is 850 m long, but the recorded run reaches 900 m, so the two location bounds can be
// told apart. The definition set is written before the manager starts. The ASSERT on the file name
// stops the test before setActive(true) if the set was not taken. TearDown deactivates first, so
// the window hides before the host state is cleared.
class PropertiesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        writeDefinitionSet();
        writeFile("Maps/tracks.ini", "[Map07]\nTrackName=Maps\\track07\n");
        fakeHost().stage.number = 7;
        fakeHost().stage.length = 850;
        fakeHost().setStageNotes({{kStart, 0, 0, 0}, {kHairpinLeft, 0, 0, 100}, {kFastRight, 0, 0, 300},
                                  {ids::SoundIndex, 0, 0, 400}, {kFinish, 0, 0, 800}});
        fakeHost().image.currentStage = &fakeHost().stage;
        frames_[1].location = 900;
        fakeHost().image.frames = frames_;
        fakeHost().image.frameCount = 2;
        manager().start();
        manager().setDefinitionFile(ids::PacenotesFile, "Props.ini");
        ASSERT_EQ(manager().definitionFileName(ids::PacenotesFile), "Props.ini");
        manager().setActive(true);
    }
    void TearDown() override {
        manager().setActive(false);
        fakeHost().image.currentStage = nullptr;
        fakeHost().image.frames = nullptr;
        fakeHost().image.frameCount = 0;
        fakeHost().clearStageNotes();
        manager().start();
    }

    static PaceNoteManager& manager() { return PaceNoteManager::getInstance(); }
    static PaceNotePropertiesWindow& window() { return PaceNotePropertiesWindow::getInstance(); }
    // Locations are compared exactly, which holds because SetUp uses whole numbers; a location
    // with no row throws, naming it.
    static int rowAt(float location) {
        for (const auto& row : manager().rows())
            if (row->record.location == location) return row->key();
        throw std::runtime_error("no row at " + std::to_string(location));
    }
    static CEGUI::Window* client() { return window().frame()->getChild("clientWindow"); }
    static CEGUI::ToggleButton* checkbox(const std::string& page, const std::string& text) {
        // pages().at throws std::out_of_range for an unknown page, and an unknown checkbox text
        // throws runtime_error.
        CEGUI::Window* p = window().pages().at(page)->page();
        for (size_t i = 0; i < p->getChildCount(); ++i)
            if (p->getChildAtIdx(i)->getText() == text.c_str()) return static_cast<CEGUI::ToggleButton*>(p->getChildAtIdx(i));
        throw std::runtime_error("no checkbox " + text + " on " + page);
    }
    // The value control placed right below a checkbox.
    template <class T>
    static T* below(const std::string& page, const std::string& text) {
        const rbr::ui::cegui::GridPanel& grid = *window().pages().at(page);
        CEGUI::Window* box = checkbox(page, text);
        // Scans columns -1 to 3 and rows 0 to 3 for the checkbox and returns the cell one row
        // below it, or nullptr when the checkbox is outside that range.
        for (int column = -1; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                if (grid.cellAt(column, row) == box) return static_cast<T*>(grid.cellAt(column, row + 1));
        return nullptr;
    }
    // setSelected fires the select-state-changed event when the state flips, so the window reacts
    // as it would to a user's click.
    static void toggle(CEGUI::ToggleButton* box) { box->setSelected(!box->isSelected()); }
    static void click(const char* name) {
        CEGUI::Window* button = client()->getChild(name);
        CEGUI::WindowEventArgs args(button);
        button->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
    }
    static std::string selectedPage() {
        const CEGUI::TabControl& tabs = *window().tabs();
        // A tab's contents window is named after its category, so this returns "TURNS", "MODIFIER"
        // or "NOTES".
        return tabs.getTabContentsAtIndex(tabs.getSelectedTabIndex())->getName().c_str();
    }

    rbr::abi::HostFrame frames_[2]{};
};

// The tabs follow the package file's category order. Cells are addressed as (column, row):
// HAIRPINLEFT is at (0,0) and FASTRIGHT at (1,0), and EASYLEFT, the second definition in column 0,
// drops to (0,1).
TEST_F(PropertiesWindow, PagesFollowTheCategoriesWithTheModifiersSecondAndBandsForSharedColumns) {
    const CEGUI::TabControl& tabs = *window().tabs();
    ASSERT_EQ(tabs.getTabCount(), 3u);
    const char* names[] = {"TURNS", "MODIFIER", "NOTES"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tabs.getTabContentsAtIndex(i)->getName(), names[i]);

    const rbr::ui::cegui::GridPanel& turns = *window().pages().at("TURNS");
    EXPECT_EQ(turns.cellAt(0, 0), checkbox("TURNS", "HAIRPINLEFT"));
    EXPECT_EQ(turns.cellAt(1, 0), checkbox("TURNS", "FASTRIGHT"));
    EXPECT_EQ(turns.cellAt(0, 1), checkbox("TURNS", "EASYLEFT")) << "a second definition in column 0: next band";
    EXPECT_THROW(checkbox("MODIFIER", "LONG"), std::runtime_error) << "a modifier without a column is not offered";
    EXPECT_NE(below<RbrSpinner>("NOTES", "SOUND_INDEX"), nullptr);
    EXPECT_NE(below<CEGUI::Combobox>("MODIFIER", "SOUND_FILE"), nullptr);
}

// The window stays hidden in browse mode, and selecting the 100 m row shows it in edit mode. With
// the run recorded to 900 m, the location tooltip bound reads 899.9 and the spinner shows the
// note's own 100. After Add, the mode is add and btnAdd is disabled. Deactivating the editor hides
// the window whatever the mode.
TEST_F(PropertiesWindow, ShownWhileARowIsEditedOrANoteAddedAndOnlyWhileTheEditorIsActive) {
    EXPECT_FALSE(window().frame()->isVisible());
    manager().selectRow(rowAt(100));
    EXPECT_TRUE(window().frame()->isVisible());
    EXPECT_FALSE(client()->getChild("btnAdd")->isDisabled());
    EXPECT_EQ(client()->getChild("spnLocation")->getTooltipText(), "<= 899.9");
    EXPECT_EQ(static_cast<RbrSpinner*>(client()->getChild("spnLocation"))->getCurrentValue(), 100.0);

    click("btnAdd");
    EXPECT_EQ(manager().mode(), PaceNoteManager::ModeAdd);
    EXPECT_TRUE(window().frame()->isVisible());
    EXPECT_TRUE(client()->getChild("btnAdd")->isDisabled());

    manager().setActive(false);
    EXPECT_FALSE(window().frame()->isVisible());

    // Nothing recorded yet: the stage's length bounds the location, not 0; a note beyond a run stopped
    // part-way shows its own location.
    auto* location = static_cast<RbrSpinner*>(client()->getChild("spnLocation"));
    // With no frames, the tooltip bound comes from the stage's 850 m length.
    fakeHost().image.frameCount = 0;
    manager().selectRow(rowAt(300));
    manager().setActive(true);
    EXPECT_EQ(location->getTooltipText(), "<= 850.0");
    EXPECT_EQ(location->getCurrentValue(), 300.0);
    // The run now stops at 200 m, yet the 400 m note keeps 400 both in the spinner and in the
    // manager's record.
    frames_[1].location = 200;
    fakeHost().image.frameCount = 2;
    manager().selectRow(rowAt(400));
    EXPECT_EQ(location->getCurrentValue(), 400.0);
    EXPECT_EQ(manager().current().location, 400.0f);
    click("btnCancel");
    EXPECT_EQ(manager().mode(), PaceNoteManager::ModeBrowse);
    EXPECT_FALSE(window().frame()->isVisible());
}

// Selecting a note brings its definition's page to the front. The link checkbox reads "Sticky" for
// the SOUND_INDEX note and "No link" for the turn. A call checkbox works like a radio group that
// may be left empty: ticking one unticks the others and sets the id. Unticking the current call
// only clears its box and keeps the id. At the end, the last ticked call, FASTRIGHT, is the id.
TEST_F(PropertiesWindow, CallCheckboxesPickTheCallAndItsPage) {
    manager().selectRow(rowAt(400));  // the SOUND_INDEX note: its page comes to the front
    EXPECT_EQ(selectedPage(), "NOTES");
    EXPECT_EQ(client()->getChild("chkLink")->getText(), "Sticky");

    manager().selectRow(rowAt(100));
    EXPECT_EQ(selectedPage(), "TURNS");
    EXPECT_EQ(client()->getChild("chkLink")->getText(), "No link");
    CEGUI::ToggleButton* hairpin = checkbox("TURNS", "HAIRPINLEFT");
    CEGUI::ToggleButton* fast = checkbox("TURNS", "FASTRIGHT");
    EXPECT_TRUE(hairpin->isSelected());

    toggle(fast);
    EXPECT_EQ(manager().current().id(), kFastRight);
    EXPECT_FALSE(hairpin->isSelected()) << "the previous call unticks itself";

    toggle(fast);  // unticking the note's own call changes nothing
    EXPECT_EQ(manager().current().id(), kFastRight);
    EXPECT_FALSE(fast->isSelected());
    toggle(checkbox("TURNS", "EASYLEFT"));
    toggle(fast);
    EXPECT_TRUE(fast->isSelected());
    EXPECT_FALSE(checkbox("TURNS", "EASYLEFT")->isSelected());
    EXPECT_EQ(manager().current().id(), kFastRight);
}

// NARROWS and WIDEOUT exclude each other: ticking one clears the other's flag and box. The sample
// combobox is disabled until SOUND_FILE is ticked, then lists the current call's two sounds.
// Accepting item 1 sets soundIndex to 1. Unticking SOUND_FILE clears the flag and the selection
// and disables the box again.
TEST_F(PropertiesWindow, ModifiersAreExclusiveAndTheSampleBoxFollowsItsCheckbox) {
    manager().selectRow(rowAt(100));
    toggle(checkbox("MODIFIER", "NARROWS"));
    EXPECT_TRUE(manager().current().hasFlag(PaceNoteRecord::Narrows));
    toggle(checkbox("MODIFIER", "WIDEOUT"));
    EXPECT_TRUE(manager().current().hasFlag(PaceNoteRecord::Wideout));
    EXPECT_FALSE(manager().current().hasFlag(PaceNoteRecord::Narrows));
    EXPECT_FALSE(checkbox("MODIFIER", "NARROWS")->isSelected());

    auto* samples = below<CEGUI::Combobox>("MODIFIER", "SOUND_FILE");
    EXPECT_TRUE(samples->isDisabled());
    toggle(checkbox("MODIFIER", "SOUND_FILE"));
    ASSERT_FALSE(samples->isDisabled());
    ASSERT_EQ(samples->getItemCount(), 2u) << "the hairpin's two samples";
    // The test's game folder has no sound package: the label says the sample is not heard.
    EXPECT_EQ(samples->getListboxItemFromIndex(1)->getText(), "open (missing)");
    samples->setItemSelectState(size_t(1), true);
    CEGUI::WindowEventArgs args(samples);
    samples->fireEvent(CEGUI::Combobox::EventListSelectionAccepted, args, CEGUI::Combobox::EventNamespace);
    EXPECT_EQ(manager().current().soundIndex(), 1);

    toggle(checkbox("MODIFIER", "SOUND_FILE"));
    EXPECT_FALSE(manager().current().hasFlag(PaceNoteRecord::SoundFile));
    EXPECT_EQ(samples->getSelectedItem(), nullptr);
    EXPECT_TRUE(samples->isDisabled());
}

TEST_F(PropertiesWindow, SettingSpinnersWriteOnlyWhileTickedAndOnlyChangesOfAHundredth) {
    manager().selectRow(rowAt(400));
    auto* index = below<RbrSpinner>("NOTES", "SOUND_INDEX");
    ASSERT_FALSE(index->isDisabled());
    index->setCurrentValue(3);
    EXPECT_EQ(manager().current().soundIndex(), 3);

    toggle(checkbox("NOTES", "SOUND_INDEX"));  // unticked: disabled and 0, the note unchanged
    EXPECT_TRUE(index->isDisabled());
    EXPECT_EQ(index->getCurrentValue(), 0.0);
    EXPECT_EQ(manager().current().id(), ids::SoundIndex);
    EXPECT_EQ(manager().current().soundIndex(), 3);

    auto* location = static_cast<RbrSpinner*>(client()->getChild("spnLocation"));
    location->setCurrentValue(400.005);
    EXPECT_EQ(manager().current().location, 400.0f) << "less than a hundredth is not a change";
    location->setCurrentValue(412.5);
    EXPECT_EQ(manager().current().location, 412.5f);
}

TEST_F(PropertiesWindow, ApplyWritesTheNoteIntoTheHostListAndMarkersCannotBeEdited) {
    manager().selectRow(rowAt(300));
    toggle(checkbox("TURNS", "EASYLEFT"));
    click("btnApply");
    bool found = false;
    // The host's list is searched by location and id, because Apply writes into it and not only
    // into the manager's rows.
    for (const PaceNoteRecord& r : fakeHost().stageNotes()) found |= r.location == 300 && r.id() == kEasyLeft;
    EXPECT_TRUE(found) << "the host's list holds the changed call";

    manager().selectRow(rowAt(800));  // FINISH
    // For a marker such as FINISH, every editing control is disabled, the call pages included.
    for (const char* name : {"btnApply", "spnLocation", "btnLocation", "tabControl", "chkLink"})
        EXPECT_TRUE(client()->getChild(name)->isDisabled()) << name;
    manager().selectRow(rowAt(100));
    EXPECT_FALSE(client()->getChild("btnApply")->isDisabled());
}

}  // namespace
}  // namespace guitest
