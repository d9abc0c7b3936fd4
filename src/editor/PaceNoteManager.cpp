/*
 * Runs the pace-note editor as a process-wide singleton. It loads the pace-note and ranges
 * definition files as a pair into store_. It mirrors the host's current pace-note list as rows
 * keyed by each row's key, and edits a copy in current_ under the browse, edit and add modes. Each
 * edit is written back to the host list through commit before the row texts are rebuilt. Every
 * state change is announced by an event, and game-mode changes drive the patches, the dialog
 * subscription, the default definition files and a rebuild of the rows at stage load.
 */
#include "editor/PaceNoteManager.h"

#include <algorithm>
#include <cmath>

#include <boost/algorithm/string/predicate.hpp>

#include "camera/CameraManager.h"
#include "camera/DashPositions.h"
#include "codriver/PaceNoteHandler.h"
#include "core/GameMode.h"
#include "core/ReplayTime.h"
#include "core/Settings.h"
#include "core/host/Host.h"
#include "core/host/CarState.h"
#include "pacenotes/Log.h"
#include "pacenotes/PaceNoteList.h"
#include "pacenotes/config/DefinitionFiles.h"
#include "pacenotes/config/DefinitionSet.h"
#include "platform/ProcessExit.h"

namespace rbr::pacenotes {

namespace {

constexpr const char* kFillPaceNotes = "rbr::pacenotes::PaceNoteManager::fillPaceNotes()";

bool guiEnabled() { return EnableGuiSetting().read(); }

// Any value other than PacenotesFile maps to PacenotesFile.
uint32_t otherKind(uint32_t kind) { return kind == ids::PacenotesFile ? ids::RangesFile : ids::PacenotesFile; }

}  // namespace

PaceNoteManager& PaceNoteManager::getInstance() {
    static PaceNoteManager manager;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return manager;
}

PaceNoteManager::PaceNoteManager()
    : EventSet(EventNamespace), gameModeListener_([this](void* argument) {
          if (argument) onGameMode(*static_cast<const int32_t*>(argument));
      }, this) {
    // Made first, the channel is destroyed after the process-wide manager, which unsubscribes from it.
    FileDialogChannel::instance();
    setDefinitionLookup(&store_);
    addListener(HostValue::GameModeList, gameModeListener_);
    PaceNoteHandler::getInstance();
}

PaceNoteManager::~PaceNoteManager() {
    // 0 means never subscribed, which matches the channel's numbering from 1.
    if (dialogSubscription_) FileDialogChannel::instance().unsubscribe(dialogSubscription_);
    // The lookup is cleared only while it is still store_, so a lookup set by someone else is left
    // in place.
    if (definitionLookup() == &store_) setDefinitionLookup(nullptr);
}

bool PaceNoteManager::eventsEnabled() const { return guiEnabled(); }

// ---- definitions ----

bool PaceNoteManager::fillPaceNotes(const std::string& file, const std::string& rangesFile) {
    // An empty pace-notes name loads nothing and returns false.
    if (file.empty()) return false;
    logLine(kFillPaceNotes, "file = ", file, "  rangesFile = ", rangesFile);
    // The kind argument is ignored; a missing file is reported only when the GUI is enabled.
    return config::loadDefinitionSet(store_, file, rangesFile, [](uint32_t, const std::string& name) {
        if (guiEnabled()) config::reportMissingFile(name);
    });
}

void PaceNoteManager::setDefinitionFile(uint32_t kind, const std::string& name) {
    if (kind != ids::PacenotesFile && kind != ids::RangesFile) return;
    // An empty name, or the name already in use compared ignoring case, reloads nothing and fires
    // no event.
    if (name.empty() || boost::algorithm::iequals(name, definitionFileName(kind))) return;
    const std::string other = definitionFileName(otherKind(kind));
    // Both files always load together, with the other kind keeping its current name. A ranges file
    // can therefore only be set once a pace-notes name is known, because an empty first argument
    // makes fillPaceNotes fail.
    const bool loaded = kind == ids::PacenotesFile ? fillPaceNotes(name, other) : fillPaceNotes(other, name);
    if (!loaded) return;
    // The name is recorded only after a successful load, so a failed load keeps the old name.
    fileNames_[kind] = name;
    PaceNoteManagerEventArgs args;
    args.kind = kind;
    fire(EventPaceNotesFileChanged, args);
}

std::string PaceNoteManager::definitionFileName(uint32_t kind) const {
    auto it = fileNames_.find(kind);
    return it == fileNames_.end() ? std::string() : it->second;
}

// ---- rows and editing ----

std::vector<PaceNoteRowPtr> PaceNoteManager::rows() const {
    // Deleted rows stay in rows_ but are left out here; the result is in key order.
    std::vector<PaceNoteRowPtr> result;
    result.reserve(rows_.size());
    for (const auto& [key, row] : rows_)
        if (!row->deleted) result.push_back(row);
    return result;
}

PaceNoteRowPtr PaceNoteManager::findRow(int key) const {
    auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : it->second;
}

void PaceNoteManager::setMode(int mode) {
    if (mode == mode_) return;
    mode_ = mode;
    fire(EventModeChanged);
}

void PaceNoteManager::fireRowChanged(int change, int key) {
    PaceNoteManagerEventArgs args;
    args.change = change;
    args.rowKey = key;
    fire(EventRowChanged, args);
}

void PaceNoteManager::selectRow(int key) {
    PaceNoteRowPtr row;
    // Key 0 clears the selection and returns to browse mode. An unknown non-zero key leaves both
    // the selection and the mode unchanged.
    if (key != 0 && !(row = findRow(key))) return;  // a key that names no row selects nothing
    selectedRow_ = key;
    if (row) {
        // current_ is set before the mode changes, so listeners to the mode event already see the
        // selected record.
        setCurrent(row->record);
        setMode(ModeEdit);
    } else {
        setMode(ModeBrowse);
    }
}

void PaceNoteManager::setCurrent(const PaceNoteRecord& record) {
    current_ = record;
    fire(EventCurrentChanged);
}

void PaceNoteManager::prepareAdd() {
    PaceNoteRowPtr selected = selectedRow_ ? findRow(selectedRow_) : nullptr;
    if (!selected) return;
    PaceNoteRecord record{};
    // Where the car is; a car still at the start adds after the selected note.
    abi::HostStage* stage = currentStage();
    const std::optional<float> raw = carRawPosition();
    const float car = raw && stage ? stageLocation(stage, *raw) : 0.0f;
    // Example: with the car at 0 and the selected note at 120, the new note goes to 120.1. The
    // result is clamped to the range 0 to locationLimit().
    record.location = std::clamp(car > 0 ? car : selected->record.location + 0.1f, 0.0f, locationLimit());
    // Of the selected note's flags, only NoLink carries over; the new record starts with all
    // others clear.
    if (selected->record.hasFlag(PaceNoteRecord::NoLink)) record.flags = PaceNoteRecord::NoLink;
    setCurrent(record);
    // No row is selected while the new note is prepared, already when the mode's event is heard.
    selectedRow_ = 0;
    setMode(ModeAdd);
}

// Before a run is recorded the recorded length is 0: the stage's length stands in.
float PaceNoteManager::locationLimit() {
    const float recorded = recordedLength();
    // Example: a recorded length of 1500 gives a limit of 1499.9.
    return recorded > 0 ? recorded - 0.1f : stageLength();
}

void PaceNoteManager::apply() {
    // In browse mode apply does nothing.
    if (mode_ == ModeAdd) {
        auto row = std::make_shared<PaceNoteRow>(current_);
        rows_[row->key()] = row;
        selectedRow_ = row->key();
        commitAndUpdateTexts();
        fireRowChanged(RowAdded, row->key());
    } else if (mode_ == ModeEdit) {
        PaceNoteRowPtr row = findRow(selectedRow_);
        if (!row) return;
        row->record = current_;
        commitAndUpdateTexts();
        fireRowChanged(RowUpdated, row->key());
    }
}

void PaceNoteManager::deleteRow(int key) {
    PaceNoteRowPtr row = findRow(key);
    if (!row) return;
    // The row is only marked, not erased, so findRow still finds it and commit skips it.
    row->deleted = true;
    commitAndUpdateTexts();
    fireRowChanged(RowDeleted, key);
}

void PaceNoteManager::commit() {
    std::optional<PaceNoteList> list = PaceNoteList::current();
    if (!list) return;
    std::vector<PaceNoteRecord> records;
    records.reserve(rows_.size());
    // The records go to the host in rows_ key order.
    for (const auto& [key, row] : rows_)
        if (!row->deleted) records.push_back(row->record);
    list->replaceNotes(records);
}

// A row's link word and distance are read from the host's list, among its neighbours: the texts can only
// be built once the list holds the edit, and an edit changes the texts of the notes before it too.
void PaceNoteManager::commitAndUpdateTexts() {
    commit();
    for (auto& [key, row] : rows_)
        if (!row->deleted) row->update();
}

void PaceNoteManager::start() {
    setMode(ModeBrowse);
    // Rows are marked deleted before the event, so its listeners see an empty rows(). refreshRows
    // then drops the rows.
    for (auto& [key, row] : rows_) row->deleted = true;
    fire(EventRowsChanged);
    refreshRows();
}

void PaceNoteManager::refreshRows() {
    // Without a current list the rows are dropped and no second EventRowsChanged is fired.
    rows_.clear();
    std::optional<PaceNoteList> list = PaceNoteList::current();
    if (!list) return;
    // Both names are read before either is applied: loading a set does not touch the list.
    const std::string paceNotesFile = list->fileName(ids::PacenotesFile);
    const std::string rangesFile = list->fileName(ids::RangesFile);
    setDefinitionFile(ids::PacenotesFile, paceNotesFile);
    setDefinitionFile(ids::RangesFile, rangesFile);
    // Without the GUI no rows are built, but the definition files above are still loaded.
    if (guiEnabled()) {
        // The row texts look at the list, so copy the records first.
        for (const PaceNoteRecord& record : list->records()) {
            auto row = std::make_shared<PaceNoteRow>(record);
            rows_[row->key()] = row;
        }
    }
    fire(EventRowsChanged);
}

void PaceNoteManager::removeAll() {
    std::optional<PaceNoteList> list = PaceNoteList::current();
    if (!list) return;
    // The host list is emptied first, so start rebuilds the rows from an empty list.
    list->replaceNotes({});
    start();
}

void PaceNoteManager::setActive(bool value) {
    if (value == active_) return;
    active_ = value;
    fire(EventActiveChanged);
}

void PaceNoteManager::jumpTo(float location) {
    // The frame is worked out before the mode is checked, but only the driving branch uses it.
    const float frame = framePosition(location);
    const int32_t mode = gameMode();
    if (mode == gamemode::Driving) {
        session_.jumpWhileDriving(location, frame);
    } else if (mode == gamemode::Replay) {
        if (abi::HostReplay* replay = replayPlayer()) seekReplay(*replay, location);
    }
    // The played marks are reset from location in every game mode, whenever a list exists.
    if (std::optional<PaceNoteList> list = PaceNoteList::current()) list->resetPlayedFrom(location);
}

// ---- game modes ----

void PaceNoteManager::onGameMode(int32_t newMode) {
    // This checks the host's current mode, not newMode, so one change can run both this block and
    // the stage-loading block.
    if (gameMode() == gamemode::Menus) {
        session_.applyPatches();
        rbr::config::camera::CameraManager::getInstance();
        rbr::config::camera::loadDashPositions();
        // The subscription is made once; a non-zero number marks it as made.
        if (guiEnabled() && !dialogSubscription_) {
            dialogSubscription_ =
                FileDialogChannel::instance().subscribe([this](const FileDialogResult& r) { onFileDialogResult(r); });
        }
        // Defaults are picked every time the menus are seen; setDefinitionFile skips a name that
        // is already loaded.
        chooseDefaultDefinitionFiles();
    }
    if (newMode == gamemode::StageLoading) {
        session_.onStageLoading();
        start();
    }
}

void PaceNoteManager::chooseDefaultDefinitionFiles() {
    // The pace-notes kind comes first, so the ranges load then finds a pace-notes name to pair
    // with.
    for (uint32_t kind : {uint32_t(ids::PacenotesFile), uint32_t(ids::RangesFile)}) {
        const std::vector<std::string>& names = config::DefinitionFiles::instance().listFiles(kind);
        if (names.empty()) continue;
        auto preferred = std::find_if(names.begin(), names.end(),
                                      [](const std::string& n) { return boost::algorithm::iequals(n, "Rbr.ini"); });
        setDefinitionFile(kind, preferred != names.end() ? *preferred : names.front());
    }
}

}  // namespace rbr::pacenotes
