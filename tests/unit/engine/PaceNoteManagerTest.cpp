// The pace-note manager: definition files, editor rows and modes, game modes, the jump and the file
// operations, with the events the windows will listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <CEGUI/Event.h>

#include "EngineHost.h"
#include "core/Ini.h"
#include "core/MessageReporter.h"
#include "editor/FileDialog.h"
#include "editor/PaceNoteManager.h"
#include "pacenotes/PaceNoteNumbers.h"

namespace enginetest {
namespace {

using rbr::pacenotes::FileDialogChannel;
using rbr::pacenotes::FileDialogRequest;
using rbr::pacenotes::FileDialogResult;
using rbr::pacenotes::PaceNoteList;
using rbr::pacenotes::PaceNoteManager;
using rbr::pacenotes::PaceNoteManagerEventArgs;
using Strings = std::vector<std::string>;

// Installs itself as the process-wide message reporter for its lifetime and records each message
// as "title: text", so tests compare what the player would have seen as plain strings. The fixture
// declares it before the manager, so the manager is destroyed first and never reports into a dead
// object.
class Messages : public rbr::MessageReporter {
public:
    Messages() { rbr::setMessageReporter(this); }
    ~Messages() override { rbr::setMessageReporter(nullptr); }
    void show(const std::string& title, const std::string& text) override { shown.push_back(title + ": " + text); }
    Strings shown;
};

// Registers itself with the dialog channel's singleton while it lives; show() only records each
// request, so tests can check type, load flag, filter and pattern without opening a window.
class RecordingDialog : public rbr::pacenotes::FileDialog {
public:
    RecordingDialog() { FileDialogChannel::instance().setDialog(this); }
    ~RecordingDialog() override { FileDialogChannel::instance().setDialog(nullptr); }
    void show(const FileDialogRequest& request) override { requests.push_back(request); }
    std::vector<FileDialogRequest> requests;
};

// Builds a game folder with the default definitions plus a second set, then a manager that starts
// with game mode 0 and logs its six events as strings. The members are destroyed in reverse order:
// manager first, then events are no longer written, then messages, host and the folder.
class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() {
        writeDefinitions(game);
        // A second set that the stage can name: HAIRPINLEFT without a link word.
        game.writeConfig("pacenotes/Alt.ini", "[PACKAGE::A]\nfile=a\\package.ini\n");
        // The chain runs Alt.ini, then the package file it names, then the category file that
        // package names. A test can tell which set won because this HAIRPINLEFT has an empty link.
        game.writeConfig("pacenotes/a/package.ini", "[CATEGORY::ALT]\nfile=alt.ini\n");
        game.writeConfig("pacenotes/a/alt.ini", "[PACENOTE::HAIRPINLEFT]\nSounds=0\n");
        host.image.gameMode = 0;
        manager = std::make_unique<PaceNoteManager>();
        // Each handler appends the event's name. For EventPaceNotesFileChanged it adds the kind,
        // and for EventRowChanged it adds the change and row key, e.g. "EventRowChanged 0 17".
        // Returning true marks the event handled.
        for (const char* name : {PaceNoteManager::EventPaceNotesFileChanged, PaceNoteManager::EventCurrentChanged,
                                 PaceNoteManager::EventRowsChanged, PaceNoteManager::EventRowChanged,
                                 PaceNoteManager::EventActiveChanged, PaceNoteManager::EventModeChanged}) {
            std::string event = name;
            manager->subscribeEvent(name, CEGUI::Event::Subscriber([this, event](const CEGUI::EventArgs& a) {
                const auto& args = static_cast<const PaceNoteManagerEventArgs&>(a);
                std::ostringstream line;
                line << event;
                if (event == PaceNoteManager::EventPaceNotesFileChanged) line << " " << args.kind;
                if (event == PaceNoteManager::EventRowChanged) line << " " << args.change << " " << args.rowKey;
                events.push_back(line.str());
                return true;
            }));
        }
    }

    // A stage whose list names its definition files, as the host loads it.
    void loadStage(const std::vector<PaceNoteRecord>& notes, const std::string& paceNotesFile = "Rbr.ini") {
        // The file names end up in the host's list as records. The deletion test counts eight of
        // them for "Rbr.ini" twice.
        host.setNotes(notes);
        PaceNoteList list = *PaceNoteList::current();
        list.setFileName(ids::PacenotesFile, paceNotesFile);
        list.setFileName(ids::RangesFile, "Rbr.ini");
    }
    // Ids in host-list order, file-name records included.
    std::vector<uint32_t> idsInList() const {
        std::vector<uint32_t> result;
        for (const PaceNoteRecord& r : host.notes()) result.push_back(r.id());
        return result;
    }
    // Treats every id at or above ids::RangesFile as a file-name record. This holds only while all
    // ids used here sort below it.
    static std::vector<uint32_t> withoutFileNames(std::vector<uint32_t> list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](uint32_t id) { return id >= ids::RangesFile; }),
                   list.end());
        return list;
    }
    // Exact float match on the location. It returns 0 when no row matches, and selectRow(0) means
    // "no selection".
    int rowKeyAt(float location) const {
        for (const auto& row : manager->rows())
            if (row->record.location == location) return row->key();
        return 0;
    }
    // Returns the events so far and empties the log, so the next expectation sees only what
    // follows.
    Strings takeEvents() { return std::exchange(events, {}); }

    testsupport::TempGameFolder game;
    EngineHost host;
    Messages messages;
    std::unique_ptr<PaceNoteManager> manager;
    Strings events;
};

// FastRight carries NoLink, which the add test hands on to a new note. Split is a marker that
// removeAll keeps.
const std::vector<PaceNoteRecord> kStage = {note(ids::Start, 0), note(ids::HairpinLeft, 100),
                                            note(ids::FastRight, 200, PaceNoteRecord::NoLink),
                                            note(ids::Split, 250), note(ids::Finish, 400)};

// The pace-note file is set, then set again under the same name in different case, and then to a
// missing file. After that the range file is set.
TEST_F(ManagerTest, DefinitionFilesLoadOnceAndMissingOnesAreReported) {
    manager->setDefinitionFile(ids::PacenotesFile, "Rbr.ini");
    EXPECT_EQ(manager->definitionFileName(ids::PacenotesFile), "Rbr.ini");
    EXPECT_TRUE(manager->findDefinition(ids::HairpinLeft));
    EXPECT_EQ(manager->categories(), (Strings{"TURNS", "WORDS"}));
    // The name differs only in case, so nothing reloads and only the first load's event is logged.
    manager->setDefinitionFile(ids::PacenotesFile, "RBR.INI");
    EXPECT_EQ(takeEvents(), Strings{"EventPaceNotesFileChanged 4095"});

    // The failure is reported, but the previous name and definitions stay and no event fires.
    manager->setDefinitionFile(ids::PacenotesFile, "Missing.ini");
    EXPECT_EQ(messages.shown, Strings{"ReadDefinitionIniFile: FileDontExist: Missing.ini"});
    EXPECT_EQ(manager->definitionFileName(ids::PacenotesFile), "Rbr.ini");
    EXPECT_TRUE(manager->findDefinition(ids::HairpinLeft));
    EXPECT_TRUE(takeEvents().empty());

    // A range definition (45 << 16) + 4080 adds 45 to the numbers and names its distance identifier.
    manager->setDefinitionFile(ids::RangesFile, "Rbr.ini");
    EXPECT_EQ(takeEvents(), Strings{"EventPaceNotesFileChanged 4094"});
    // Going by the numbers, getNearestDistance(44) yields the 45 that the range file added.
    EXPECT_EQ(rbr::pacenotes::PaceNoteNumbers::instance().nameOf(45), "45");
    EXPECT_EQ(rbr::pacenotes::PaceNoteIds::instance().nameOf(ids::distanceId(45)), "45");
    EXPECT_EQ(rbr::pacenotes::PaceNoteNumbers::instance().getNearestDistance(44), 45.0f);
    EXPECT_TRUE(manager->findDefinitionByName("45"));
    EXPECT_TRUE(manager->findModifierDefinition(PaceNoteRecord::Long));
    EXPECT_FALSE(manager->findModifierDefinition(PaceNoteRecord::Unnamed10));
}

TEST_F(ManagerTest, StageLoadsPatchTheHostReleaseTheBankOnceAndRebuildTheRows) {
    // A nonzero word that the stage load is expected to clear.
    host.image.replay.stageLoadWord = 77;
    loadStage(kStage, "Alt.ini");
    // Mode 13 is the transition that loads the stage and rebuilds the rows in this fixture.
    host.changeMode(13);
    EXPECT_EQ(host.code.constantSite, 28800.0f);
    EXPECT_EQ(host.code.codeSite[0], 0x90);
    EXPECT_EQ(host.code.codeSite[1], 0x90);
    EXPECT_EQ(host.releases, 1);
    EXPECT_EQ(host.image.replay.stageLoadWord, 0);
    // The default files first, then the ones the stage names.
    EXPECT_EQ(manager->definitionFileName(ids::PacenotesFile), "Alt.ini");
    EXPECT_EQ(manager->definitionFileName(ids::RangesFile), "Rbr.ini");
    EXPECT_TRUE(manager->findDefinition(ids::HairpinLeft)->link.empty());
    // The rows must mirror the host's list one-to-one and in the same order, file-name records
    // included.
    const auto rows = manager->rows();
    const auto list = host.notes();
    ASSERT_EQ(rows.size(), list.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->record.location, list[i].location);
    EXPECT_EQ(manager->mode(), PaceNoteManager::ModeBrowse);
    EXPECT_EQ(events.back(), "EventRowsChanged");

    // Leaving the mode and entering it again rebuilds the rows but does not release the bank a
    // second time.
    host.changeMode(1);
    host.changeMode(13);
    EXPECT_EQ(host.releases, 1);
    EXPECT_GT(rows.back()->key(), 0);
    // The old rows held in rows stay readable. The new first row's key is above the old last key,
    // so keys keep counting up.
    EXPECT_GT(manager->rows().front()->key(), rows.back()->key());  // keys are never reused
}

TEST_F(ManagerTest, WithoutTheGuiDefinitionsLoadButNoRowsOrEventsAreMade) {
    // With enableGUI=0 the definitions still load, but no rows, events or messages appear, not
    // even for the missing stage file.
    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nenableGUI=0\n");
    loadStage(kStage, "Missing.ini");
    host.changeMode(13);
    EXPECT_TRUE(manager->findDefinition(ids::HairpinLeft));
    EXPECT_TRUE(manager->rows().empty());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ManagerTest, EditingWritesTheRowsBackIntoTheHostList) {
    loadStage(kStage);
    host.changeMode(13);
    // Editing runs in game mode 1, after the stage was loaded in mode 13.
    host.changeMode(1);
    takeEvents();

    // With no row selected, prepareAdd has nothing to place the note after, so mode and events
    // stay unchanged.
    manager->prepareAdd();  // nothing selected
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(manager->mode(), PaceNoteManager::ModeBrowse);

    const int hairpin = rowKeyAt(100);
    // Selecting a row switches to edit mode and fires EventCurrentChanged before EventModeChanged.
    manager->selectRow(hairpin);
    EXPECT_EQ(manager->mode(), PaceNoteManager::ModeEdit);
    EXPECT_EQ(manager->current().id(), ids::HairpinLeft);
    EXPECT_EQ(takeEvents(), (Strings{"EventCurrentChanged", "EventModeChanged"}));

    // Edit: move the hairpin to 120 m.
    PaceNoteRecord moved = manager->current();
    moved.location = 120;
    manager->setCurrent(moved);
    // setCurrent fires EventCurrentChanged. apply commits to the host and fires EventRowChanged
    // with change 0 for the same key.
    manager->apply();
    EXPECT_EQ(takeEvents(), (Strings{"EventCurrentChanged", "EventRowChanged 0 " + std::to_string(hairpin)}));
    EXPECT_EQ(manager->findRow(hairpin)->text(rbr::pacenotes::PaceNoteRow::LocationColumn), "120.0");
    // Index 9 is START plus the eight file-name records.
    EXPECT_EQ(host.notes()[9].location, 120.0f);  // after START and the eight file-name records

    // Add after the selected row: prepared 0.1 m behind it, committed on apply.
    host.stage.length = 1000;
    // prepareAdd puts the note 0.1 m past the selected row (120 + 0.1 = 120.1). It also clears the
    // selection and enters add mode.
    manager->prepareAdd();
    EXPECT_EQ(manager->mode(), PaceNoteManager::ModeAdd);
    EXPECT_EQ(manager->selectedRow(), 0);
    // Nothing recorded yet: the stage's length bounds it, not the start.
    EXPECT_FLOAT_EQ(manager->current().location, 120.1f);
    // With a stage length of 110, the 120.1 is clamped down to 110.
    host.stage.length = 110;
    manager->selectRow(hairpin);
    manager->prepareAdd();
    EXPECT_FLOAT_EQ(manager->current().location, 110.0f);
    // With no stage length, the last frame's distance of 300 is the bound, so 120.1 stands.
    host.stage.length = 0;
    rbr::abi::HostFrame frames[2] = {{0, {}}, {300, {}}};
    host.image.frames = frames;
    host.image.frameCount = 2;
    manager->selectRow(hairpin);
    manager->prepareAdd();
    EXPECT_FLOAT_EQ(manager->current().location, 120.1f);
    EXPECT_EQ(manager->current().flags, 0u);
    takeEvents();
    // In add mode apply fires change 1 with the new row's key, selects that row and stays in add
    // mode for the next note.
    manager->apply();
    const int added = manager->selectedRow();
    EXPECT_EQ(takeEvents(), Strings{"EventRowChanged 1 " + std::to_string(added)});
    EXPECT_EQ(manager->mode(), PaceNoteManager::ModeAdd);

    // The row at 200 is FastRight with NoLink, and the prepared note takes over that flag.
    manager->selectRow(rowKeyAt(200));  // a NoLink call hands its flag to the added note
    manager->prepareAdd();
    EXPECT_EQ(manager->current().flags, uint32_t(PaceNoteRecord::NoLink));
    // The host keeps the pointer to the local frames array, so it is cleared before the array goes
    // out of scope.
    host.image.frames = nullptr;
    host.image.frameCount = 0;

    // Deleting fires change 2 and keeps the row, marked deleted. The host list loses the note at
    // 120, while the one added at 120.1 keeps the HairpinLeft id and moves to index 9.
    manager->deleteRow(hairpin);
    EXPECT_EQ(events.back(), "EventRowChanged 2 " + std::to_string(hairpin));
    EXPECT_TRUE(manager->findRow(hairpin)->deleted);
    std::vector<uint32_t> expected{ids::Start, ids::HairpinLeft, ids::FastRight, ids::Split, ids::Finish};
    EXPECT_EQ(withoutFileNames(idsInList()), expected);
    EXPECT_EQ(host.notes()[9].location, 120.1f);

    // Key 0 clears the selection and returns to browse mode.
    manager->selectRow(0);
    EXPECT_EQ(manager->mode(), PaceNoteManager::ModeBrowse);
    // An unknown key also leaves nothing selected.
    manager->selectRow(9999);  // no such row
    EXPECT_EQ(manager->selectedRow(), 0);
}

// A row's link word ("into" before a hairpin) is read from the host's list: it must be built after the
// commit, and an edit changes the texts of the notes before it too.
TEST_F(ManagerTest, RowTextsAreCurrentAfterApplyAddAndDeleteNeighboursIncluded) {
    // Two FastRight calls 5 m apart. Changing the second one to a hairpin shows whether the first
    // one's text follows.
    loadStage({note(ids::Start, 0), note(ids::FastRight, 100), note(ids::FastRight, 105), note(ids::Finish, 400)});
    host.changeMode(13);
    host.changeMode(1);
    // The frames bound where prepareAdd may place a note, which the add step needs.
    rbr::abi::HostFrame frames[2] = {{0, {}}, {400, {}}};
    host.image.frames = frames;
    host.image.frameCount = 2;
    const auto call = [this](float location) {
        return manager->findRow(rowKeyAt(location))->text(rbr::pacenotes::PaceNoteRow::CallColumn);
    };
    // Selects the row at a location, changes a copy of its record, and commits that copy through
    // setCurrent and apply.
    const auto edit = [this](float location, const std::function<void(PaceNoteRecord&)>& change) {
        manager->selectRow(rowKeyAt(location));
        PaceNoteRecord record = manager->current();
        change(record);
        manager->setCurrent(record);
        manager->apply();
    };
    // Baseline: nothing after it links, so the call shows no link word.
    ASSERT_EQ(call(100), "FASTRIGHT");

    // Each step runs its action, then checks the call column at each listed location. A step
    // depends on the list left by the steps before it.
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<std::pair<float, std::string>> texts;
    } steps[] = {
        {"apply: the call before a new hairpin links into it",
         [&] { edit(105, [](PaceNoteRecord& r) { r.setId(ids::HairpinLeft); }); },
         {{100, "FASTRIGHT INTO"}, {105, "HAIRPINLEFT"}}},
        {"apply: the edited call's own link word",
         [&] { edit(100, [](PaceNoteRecord& r) { r.setId(ids::EasyLeft); }); },
         {{100, "EASYLEFT INTO"}}},
        {"delete: the call before the deleted one has nothing to link into",
         [&] { manager->deleteRow(rowKeyAt(105)); },
         {{100, "EASYLEFT"}}},
        {"add: the call before the added hairpin links into it",
         [&] {
             // The note is prepared 0.1 m past 100, at 100.1, and is given the hairpin id before
             // apply.
             manager->selectRow(rowKeyAt(100));
             manager->prepareAdd();
             PaceNoteRecord added = manager->current();
             added.setId(ids::HairpinLeft);
             manager->setCurrent(added);
             manager->apply();
         },
         {{100, "EASYLEFT INTO"}, {100.1f, "HAIRPINLEFT"}}},
        {"apply: a hairpin moved away leaves the call before it without a link word",
         [&] { edit(100.1f, [](PaceNoteRecord& r) { r.location = 300; }); },
         {{100, "EASYLEFT"}, {300, "HAIRPINLEFT"}}},
    };
    // The step's description and location are streamed into each failure message.
    for (const Step& step : steps) {
        step.run();
        for (const auto& [location, text] : step.texts) EXPECT_EQ(call(location), text) << step.what << " at " << location;
    }
    // Clears the pointer to the local frames before they go out of scope.
    host.image.frames = nullptr;
    host.image.frameCount = 0;
}

TEST_F(ManagerTest, DeletingTheOnlyCallKeepsMarkersAndFileNamesAndRemoveAllKeepsOnlyMarkers) {
    loadStage({note(ids::Start, 0), note(ids::HairpinLeft, 100), note(ids::Finish, 400)});
    host.changeMode(13);
    // After deleting the only call, START and FINISH remain, along with the file-name records.
    manager->deleteRow(rowKeyAt(100));
    const std::vector<uint32_t> left = idsInList();
    EXPECT_EQ(withoutFileNames(left), (std::vector<uint32_t>{ids::Start, ids::Finish}));
    EXPECT_EQ(left.size(), 2u + 8u);  // "Rbr.ini" twice, two characters a record

    // The stage is loaded again so removeAll starts from all five records.
    loadStage(kStage);
    host.changeMode(13);
    takeEvents();
    manager->removeAll();
    // removeAll keeps only the markers START, Split and FINISH, in list order. The file-name
    // records go as well.
    EXPECT_EQ(idsInList(), (std::vector<uint32_t>{ids::Start, ids::Split, ids::Finish}));
    EXPECT_EQ(manager->rows().size(), 3u);
    // removeAll fires EventRowsChanged twice.
    EXPECT_EQ(takeEvents(), (Strings{"EventRowsChanged", "EventRowsChanged"}));
}

TEST_F(ManagerTest, ActiveFollowsTheGuiAndFiresOnChangeOnly) {
    // The manager starts inactive, so false fires nothing, the first true fires once and the
    // repeated true fires nothing.
    manager->setActive(false);
    manager->setActive(true);
    manager->setActive(true);
    EXPECT_TRUE(manager->active());
    EXPECT_EQ(events, Strings{"EventActiveChanged"});
}

TEST_F(ManagerTest, JumpMovesTheCarTimesTheSplitsOnceAndResetsThePlayedMarks) {
    // Frames sit 100 m apart. The car and the list are set up so the jump must move the car, time
    // splits and reset played marks.
    rbr::abi::HostFrame frames[5] = {{0, {}}, {100, {}}, {200, {}}, {300, {}}, {400, {}}};
    host.image.frames = frames;
    host.image.frameCount = 5;
    rbr::abi::HostCar car{};
    car.rawPosition = EngineHost::raw(120);
    host.image.car = &car;
    host.setNotes({note(ids::Start, 0), note(ids::HairpinLeft, 100, PaceNoteRecord::Played), note(ids::Split, 250),
                   note(ids::FastRight, 280, PaceNoteRecord::Played), note(ids::Split, 350), note(ids::Finish, 400)});
    host.image.gameMode = 1;
    host.image.stageClock = 10;

    // 260 m lies between frames 2 (200) and 3 (300), so the car is placed at 2.6. The clock goes
    // from 10 to 260 / 2.7777779 ≈ 93.6. The split at 250 takes that time and is marked Passed,
    // while the one at 350 stays 0. The note at 100 keeps Played and the one at 280 loses it.
    manager->jumpTo(260);
    ASSERT_EQ(host.placedAt.size(), 1u);
    EXPECT_FLOAT_EQ(host.placedAt[0], 2.6f);
    EXPECT_EQ(host.stops, 1);
    const float clock = 260 / 2.7777779f;
    EXPECT_FLOAT_EQ(host.image.stageClock, clock);
    EXPECT_FLOAT_EQ(host.image.splitTimes[0], clock);
    EXPECT_EQ(host.image.splitTimes[1], 0.0f);
    auto notes = host.notes();
    EXPECT_TRUE(notes[2].hasFlag(PaceNoteRecord::Passed));
    EXPECT_TRUE(notes[1].hasFlag(PaceNoteRecord::Played));
    EXPECT_FALSE(notes[3].hasFlag(PaceNoteRecord::Played));

    // Once timed, a split keeps its time; a location before the reference distance is not shortened.
    host.image.stageClock = 500;
    host.stage.referenceDistance = 300;
    manager->jumpTo(270);
    EXPECT_FLOAT_EQ(host.image.splitTimes[0], clock);
    EXPECT_EQ(host.image.stageClock, 500.0f);
    EXPECT_FLOAT_EQ(host.placedAt[1], 2.7f);

    struct Case {
        float location;
        float frame;
    } cases[] = {{0, 0}, {-5, 0}, {100, 1}, {450, 0}, {400, 4}};
    for (const auto& c : cases) {
        manager->jumpTo(c.location);
        EXPECT_FLOAT_EQ(host.placedAt.back(), c.frame) << c.location;
    }

    // In a replay only the played marks follow.
    host.image.gameMode = 8;
    const size_t placed = host.placedAt.size();
    manager->jumpTo(150);
    EXPECT_EQ(host.placedAt.size(), placed);
    EXPECT_FALSE(host.notes()[3].hasFlag(PaceNoteRecord::Played));
    EXPECT_TRUE(host.notes()[1].hasFlag(PaceNoteRecord::Played));
    // Clears the pointers to the locals before they go out of scope.
    host.image.car = nullptr;
    host.image.frames = nullptr;
    host.image.frameCount = 0;
}

TEST_F(ManagerTest, JumpWithoutAStageGivesTheHostNoNullStage) {
    // The lambda can capture nothing because it must convert to a function pointer, so the counter
    // is static and is reset here.
    static int nullStageCalls;
    nullStageCalls = 0;
    host.image.functions.stageLocation = [](rbr::abi::HostStage* stage, float) {
        if (!stage) ++nullStageCalls;
        return 0.0f;
    };
    rbr::abi::HostCar car{};
    car.rawPosition = EngineHost::raw(120);
    host.image.car = &car;
    host.image.gameMode = 1;
    // With no current stage, the jump must not call stageLocation with a null stage. The stage is
    // restored at the end for later use of the host.
    host.image.currentStage = nullptr;
    manager->jumpTo(260);
    EXPECT_EQ(nullStageCalls, 0);
    host.image.car = nullptr;
    host.image.currentStage = &host.stage;
}

TEST_F(ManagerTest, FileDialogRequestsAndResults) {
    RecordingDialog dialog;
    struct Case {
        int type;
        bool load;
        const char* filter;
        const char* pattern;
    } cases[] = {{1, false, "BTB (*.ini)|*.ini|", "*.ini"},
                 {1, true, "BTB (*.ini)|*.ini|", "*.ini"},
                 {2, false, "TSV (*.tsv)|*.tsv|", "*.tsv"},
                 {7, true, "", "*.*"}};
    for (const auto& c : cases) {
        manager->openFileDialog(c.type, c.load);
        ASSERT_FALSE(dialog.requests.empty());
        const FileDialogRequest& r = dialog.requests.back();
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.load, c.load);
        EXPECT_EQ(r.filter, c.filter);
        EXPECT_EQ(r.defaultPattern, c.pattern);
    }

    loadStage(kStage);
    // Results are delivered through the singleton channel, and the manager only reacts once the
    // stage load has subscribed it.
    host.changeMode(13);  // subscribes to the dialog's results
    // The pace-note file name is cleared so the test can see the save write it back.
    PaceNoteList(host.stage.paceNotes).setFileName(ids::PacenotesFile, "");
    const auto deliver = [](int type, bool load, const std::string& path, uint8_t status) {
        FileDialogResult result;
        result.type = type;
        result.load = load;
        result.fullPath = path;
        result.status = status;
        FileDialogChannel::instance().deliver(result);
    };
    const std::string btb = game.file("notes.ini"), tsv = game.file("notes.tsv");

    // Cancelled and Closed results write no file and show no message.
    deliver(1, false, btb, FileDialogResult::Cancelled);
    deliver(1, false, btb, FileDialogResult::Closed);
    EXPECT_FALSE(std::filesystem::exists(btb));
    EXPECT_TRUE(messages.shown.empty());

    deliver(1, false, btb, FileDialogResult::Accepted);
    deliver(2, false, tsv, FileDialogResult::Accepted);
    // The folder does not exist, so the TSV save fails with OpenFileFailed and the earlier saves
    // still report success.
    deliver(2, false, game.file("no/such/folder/x.tsv"), FileDialogResult::Accepted);
    EXPECT_EQ(messages.shown, (Strings{"SaveBtbFile: SaveBtbSucceeded", "SaveTsvFile: SaveTsvSucceeded",
                                       "SaveTsvFile: SaveTsvFailed: OpenFileFailed"}));
    EXPECT_EQ(PaceNoteList(host.stage.paceNotes).fileName(ids::PacenotesFile), "Rbr.ini");  // stored before saving
    EXPECT_TRUE(std::filesystem::exists(tsv));

    // Read back, with one more note whose distance is no number.
    const int count = std::stoi(rbr::ini::readText(btb, "PACENOTES", "count", "0"));
    ASSERT_EQ(count, static_cast<int>(host.notes().size()));
    // Adds one record under the next index with a "nan" distance and raises count by one. Reading
    // it back must drop that record.
    const std::string extra = "P" + std::to_string(count);
    rbr::ini::writeText(btb, extra, "type", "6");
    rbr::ini::writeText(btb, extra, "distance", "nan");
    rbr::ini::writeText(btb, extra, "flag", "0");
    rbr::ini::writeText(btb, "PACENOTES", "count", std::to_string(count + 1));
    // The list is emptied first so the load has to restore it. Messages and events are cleared so
    // only the load's output is checked.
    manager->removeAll();
    messages.shown.clear();
    takeEvents();
    deliver(1, true, btb, FileDialogResult::Accepted);
    EXPECT_EQ(messages.shown, Strings{"ReadBtbFile: ReadBtbSucceeded (1 ReadBtbDropped)"});
    // The dropped record is gone, so the list holds the original count again.
    EXPECT_EQ(idsInList().size(), static_cast<size_t>(count));
    EXPECT_EQ(events.back(), "EventRowsChanged");
}

// An import that would wipe the stage fails: list, rows and events stay as they were.
TEST_F(ManagerTest, ABtbFileWithoutNotesIsRefused) {
    loadStage(kStage);
    host.changeMode(13);
    const std::vector<uint32_t> before = idsInList();
    std::vector<int> rowKeys;
    for (const auto& row : manager->rows()) rowKeys.push_back(row->key());
    ASSERT_FALSE(rowKeys.empty());
    const std::string btb = game.file("markers.ini");
    // Two records and nothing else. The reader finds no notes in it and refuses the import.
    game.write("markers.ini", "[PACENOTES]\ncount=2\n[P0]\ntype=21\ndistance=0\n[P1]\ntype=22\ndistance=99\n");
    messages.shown.clear();
    takeEvents();

    FileDialogResult result;
    result.type = 1;
    result.load = true;
    result.fullPath = btb;
    result.status = FileDialogResult::Accepted;
    FileDialogChannel::instance().deliver(result);

    EXPECT_EQ(messages.shown, Strings{"ReadBtbFile: ReadBtbFailed: ReadBtbNoNotes"});
    // The list is unchanged, the row keys are the same and no event fired, so the rows were not
    // rebuilt.
    EXPECT_EQ(idsInList(), before);
    std::vector<int> keysAfter;
    for (const auto& row : manager->rows()) keysAfter.push_back(row->key());
    EXPECT_EQ(keysAfter, rowKeys);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ManagerTest, TrackFilePathAndAFailedSave) {
    // Map sections give the track name, and General gives the extension.
    game.write("Maps/tracks.ini", "[Map03]\nTrackName=Maps\\stage03\n[Map04]\nTrackName=Maps\\forest\n"
                                  "[General]\nDriveLineExt=trk\n");
    struct Case {
        int number;
        const char* variant;
        const char* path;
    } cases[] = {{3, "", "Maps\\stage03.trk"}, {4, "b", "Maps\\forest_b.trk"}, {5, "", ".trk"}};
    for (const auto& c : cases) {
        host.stage.number = c.number;
        // The variant is a fixed char array, so snprintf bounds the copy and always ends it with a
        // terminator.
        std::snprintf(host.stage.variant, sizeof host.stage.variant, "%s", c.variant);
        EXPECT_EQ(manager->trackFilePath(), c.path);
    }
    host.setNotes(kStage);
    // There is no readable track file to update, so the save fails and reports why.
    EXPECT_FALSE(manager->saveToTrackFile());
    EXPECT_EQ(messages.shown, Strings{"SaveDlsFile: ReadDlsFailed: not a readable file"});
}

}  // namespace
}  // namespace enginetest
