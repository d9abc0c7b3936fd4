#include "editor/recce/RecceSession.h"

#include <algorithm>

#include "codriver/PaceNoteHandler.h"
#include "core/GameMode.h"
#include "core/Settings.h"
#include "core/host/Host.h"
#include "editor/PaceNoteManager.h"
#include "pacenotes/PaceNoteList.h"
#include "platform/ProcessExit.h"

namespace rbr::pacenotes::recce {

namespace {

// Writes through the pace-note manager, as the properties window's Add and Apply do, so the rows, the
// list window and the save see recce notes like any other edit.
class ManagerWriter : public RecceWriter {
public:
    std::vector<int> write(const std::vector<PaceNoteRecord>& records) override {
        PaceNoteManager& manager = PaceNoteManager::getInstance();
        const float called = std::max(lastCalled(), RecceSession::carLocation());
        std::vector<int> keys;
        for (const PaceNoteRecord& record : records) {
            manager.setMode(PaceNoteManager::ModeAdd);
            manager.setCurrent(record);
            manager.apply();
            keys.push_back(manager.selectedRow());
        }
        if (!keys.empty()) manager.selectRow(keys.front());
        markCalled(called);
        return keys;
    }

    void remove(const std::vector<int>& keys) override {
        PaceNoteManager& manager = PaceNoteManager::getInstance();
        const float called = lastCalled();
        if (std::find(keys.begin(), keys.end(), manager.selectedRow()) != keys.end()) manager.selectRow(0);
        for (int key : keys) manager.deleteRow(key);
        markCalled(called);
    }

private:
    static float lastCalled() {
        std::optional<PaceNoteList> list = PaceNoteList::current();
        return list ? list->lastPlayedLocation() : 0.0f;
    }
    // A rewritten list gives the last note called its mark back only up to before it, and the new note
    // lies behind the car, said already: without this the co-driver would say either again.
    static void markCalled(float upTo) {
        std::optional<PaceNoteList> list = PaceNoteList::current();
        if (!list) return;
        for (PaceNoteRecord& record : *list)
            if (!record.isMarker() && record.location <= upTo) record.flags |= PaceNoteRecord::RunTimeMarks;
    }
};

}  // namespace

RecceSession& RecceSession::getInstance() {
    static RecceSession session;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return session;
}

RecceSession::RecceSession() : writer_(std::make_unique<ManagerWriter>()), builder_(*writer_) {}

RecceSession::~RecceSession() = default;

bool RecceSession::available() {
    return gameMode() == gamemode::Driving && currentStage() && PaceNoteManager::getInstance().active();
}

bool RecceSession::on() {
    if (on_ && !available()) {
        // The editor closed or the stage ended: what is being written is dropped, the notes stay.
        builder_.reset();
        on_ = false;
        ++revision_;
    }
    return on_;
}

void RecceSession::setOn(bool value) {
    if (value && !available()) return;
    if (value == on_) return;
    if (value) {
        keys_ = RecceKeys::readPlayerFile();
        builder_.reset();
        builder_.setScale(RecceKeys::readPlayerScale());
    } else if (builder_.commit() == RecceBuilder::Outcome::Written) {
        say(*builder_.lastWritten());
    }
    on_ = value;
    ++revision_;
}

bool RecceSession::keyDown(uint32_t code) {
    if (!available()) {
        toggleKey_.reset();  // read again when the editor next opens on a stage
        on();                // a recce whose conditions went away ends here
        return false;
    }
    // The setting is a file read: once per opening, not at every key the player presses.
    if (!toggleKey_)
        toggleKey_ = keyCode(RecceKeySetting().read()).value_or(*keyCode(RecceKeySetting().defaultValue()));
    if (code == *toggleKey_) {
        setOn(!on());
        return true;
    }
    if (!on()) return false;
    const std::optional<Action> action = keys_.actionOf(code);
    if (!action) return false;
    const RecceBuilder::Outcome outcome = builder_.press(*action, carLocation());
    if (outcome == RecceBuilder::Outcome::Ignored) return false;
    if (outcome == RecceBuilder::Outcome::Written) say(*builder_.lastWritten());
    ++revision_;
    return true;
}

float RecceSession::carLocation() {
    abi::HostStage* stage = currentStage();
    const std::optional<float> raw = carRawPosition();
    return stage && raw ? stageLocation(stage, *raw) : 0.0f;
}

void RecceSession::say(const WrittenNote& note) {
    for (const PaceNoteRecord& record : note.records) PaceNoteHandler::getInstance().say(record);
}

}  // namespace rbr::pacenotes::recce
