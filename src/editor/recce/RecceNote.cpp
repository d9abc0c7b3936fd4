/*
 * Turns recce key presses into pace-note records. press routes each action into the pending
 * RecceNote, and commit converts it through records, sends the records to the RecceWriter and
 * keeps them with the writer's keys so that removeLast can take them back. A direction key commits
 * the pending note once it is writable, so Left or Right both ends the last note and begins the
 * next.
 */
#include "editor/recce/RecceNote.h"

#include <algorithm>
#include <string>

#include "pacenotes/DefinitionStore.h"

namespace rbr::pacenotes::recce {

namespace {

// Gives 0 for actions that are not modifiers, which lets press fall through to the hazard check.
uint32_t modifierFlag(Action action) {
    switch (action) {
    case Action::Long: return PaceNoteRecord::Long;
    case Action::Tightens: return PaceNoteRecord::Tightens;
    case Action::Opens: return PaceNoteRecord::Wideout;
    case Action::DontCut: return PaceNoteRecord::DontCut;
    case Action::Cut: return PaceNoteRecord::Cut;
    default: return 0;
    }
}

uint32_t hazardId(Action action) {
    switch (action) {
    case Action::Crest: return ids::OverCrest;
    case Action::Jump: return ids::Jump;
    case Action::Bump: return ids::Bump;
    case Action::Water: return ids::Ford;
    default: return 0;
    }
}

PaceNoteRecord call(uint32_t id, float location) {
    PaceNoteRecord record{};
    record.setId(id);
    record.location = location;
    return record;
}

}  // namespace

// Expects a severity of 1-6; any direction of zero or more counts as right.
uint32_t classicTurnId(int direction, int severity) {
    // Left: hairpin 0 .. easy 5; right: easy 6 .. hairpin 11.
    return direction < 0 ? uint32_t(severity - 1) : uint32_t(12 - severity);
}

bool RecceNote::writable() const {
    if (empty()) return false;
    // A begun turn blocks writing until it has both parts, even when caution or hazards are set.
    if (hasTurn()) return turnComplete();
    return caution || !hazards.empty();
}

uint32_t turnId(Scale scale, int direction, int severity) {
    if (scale == Scale::Modern) {
        const std::string name = (direction < 0 ? "LEFT" : "RIGHT") + std::to_string(severity);
        if (config::PaceNoteDefinitionPtr call = definitionNamed(name)) return call->id;
    }
    return classicTurnId(direction, severity);
}

std::vector<PaceNoteRecord> RecceNote::records(Scale scale) const {
    std::vector<PaceNoteRecord> result;
    if (!writable()) return result;
    if (turnComplete()) result.push_back(call(turnId(scale, direction, severity), *location));
    if (caution) result.push_back(call(ids::Caution, *location));
    for (uint32_t hazard : hazards) result.push_back(call(hazard, *location));
    // The modifier goes only on the first record: the turn when there is one, otherwise the
    // caution or the first hazard. The result is never empty here, because writable needs one of
    // them.
    if (modifier) result.front().setFlag(modifier);
    return result;
}

void RecceBuilder::begin(float carLocation) {
    // Only a note's first key sets its location; later keys leave it where the note began.
    if (pending_.empty()) pending_.location = carLocation;
}

RecceBuilder::Outcome RecceBuilder::press(Action action, float carLocation) {
    switch (action) {
    case Action::Left: return direction(-1, carLocation);
    case Action::Right: return direction(+1, carLocation);
    case Action::Commit: return commit();
    case Action::Remove: return removeLast();
    case Action::Caution:
        begin(carLocation);
        pending_.caution = true;
        return Outcome::Building;
    default: break;
    }
    if (action >= Action::Severity1 && action <= Action::Severity6) {
        begin(carLocation);
        // Severity1..Severity6 are consecutive in Action, so Severity4 gives 4.
        pending_.severity = int(action) - int(Action::Severity1) + 1;
        return Outcome::Building;
    }
    if (uint32_t flag = modifierFlag(action)) {
        begin(carLocation);
        // A second modifier replaces the first, since a record carries only one.
        pending_.modifier = flag;
        return Outcome::Building;
    }
    if (uint32_t hazard = hazardId(action)) {
        begin(carLocation);
        auto& hazards = pending_.hazards;
        if (std::find(hazards.begin(), hazards.end(), hazard) == hazards.end()) hazards.push_back(hazard);
        return Outcome::Building;
    }
    return Outcome::Ignored;
}

// A direction starts the next note once this one can be written; before that it corrects this one.
RecceBuilder::Outcome RecceBuilder::direction(int value, float carLocation) {
    // For Left, 3, Right, the Right commits the left 3 and starts a new note at the car; for Left
    // then Right with no severity, it only switches the direction of the same note.
    const Outcome outcome = pending_.writable() ? commit() : Outcome::Building;
    begin(carLocation);
    pending_.direction = value;
    return outcome;
}

RecceBuilder::Outcome RecceBuilder::commit() {
    if (pending_.empty()) return Outcome::Ignored;
    std::vector<PaceNoteRecord> records = pending_.records(scale_);
    // Cleared whether or not anything is written, so an incomplete note is discarded, not kept.
    pending_ = RecceNote{};
    if (records.empty()) return Outcome::Discarded;
    std::vector<int> keys = writer_.write(records);
    written_.push_back(WrittenNote{std::move(records), std::move(keys)});
    return Outcome::Written;
}

// A note still being written is dropped first; only then the last note written goes.
RecceBuilder::Outcome RecceBuilder::removeLast() {
    if (!pending_.empty()) {
        pending_ = RecceNote{};
        return Outcome::Discarded;
    }
    if (written_.empty()) return Outcome::Ignored;
    writer_.remove(written_.back().keys);
    written_.pop_back();
    return Outcome::Removed;
}

void RecceBuilder::reset() {
    pending_ = RecceNote{};
    written_.clear();
}

}  // namespace rbr::pacenotes::recce
