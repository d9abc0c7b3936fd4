// What follows a call: the next call it links to and the distance or link word said after it.
#include "codriver/PaceNoteHandler.h"

#include <cmath>
#include <string>

#include "pacenotes/DefinitionStore.h"
#include "pacenotes/Log.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteList.h"
#include "pacenotes/PaceNoteNumbers.h"

namespace rbr::pacenotes {

namespace {

constexpr const char* kNext = "rbr::pacenotes::PaceNoteHandler::getNextCalloutPaceNote()";
constexpr const char* kDistanceToNext = "rbr::pacenotes::PaceNoteHandler::getCallDistanceToNext()";
constexpr const char* kDistanceCallId = "rbr::pacenotes::PaceNoteHandler::getDistanceCallId()";

// getNextCalloutPaceNote gives up once a note lies more than this many metres past the record it
// starts from, so a call whose successor is farther away gets neither a link word nor a distance.
constexpr float kMaxLinkSearch = 1000.0f;

std::string idName(uint32_t id) { return PaceNoteIds::instance().nameOf(id, "UNKNOWN"); }

// Notes that never count as the next call when linking.
bool skippedWhenLinking(uint32_t id) {
    // A note listed here neither ends the link search nor is returned: the search simply walks on
    // past it, still within kMaxLinkSearch.
    return id == ids::DistanceCall || ids::isMarker(id) || id == ids::CalloutAdjust || id == ids::Placeholder ||
           id == ids::SoundFile || id == ids::SoundIndex || (id >= ids::Onto && id <= ids::StandardCall) ||
           id == ids::RangesFile || id == ids::PacenotesFile;
}

// Notes that the search for a DISTANCE_CALL after a call walks over: every setting note, so a braking
// deceleration between a call and its distance call does not drop the distance.
bool transparentToDistance(uint32_t id) {
    // Any note not listed here ends the distance search with 0, so a DISTANCE_CALL counts only
    // when no other call stands between it and the record.
    return ids::isMarker(id) || id == ids::Placeholder || id == ids::SoundFile || id == ids::SoundIndex ||
           id == ids::CalloutAdjust ||
           (id >= ids::CalloutTime && id <= ids::StandardCall) || id == ids::RangesFile ||
           id == ids::PacenotesFile;
}

// Index of a record inside the list, or -1 when it is not one of its records.
int indexIn(const PaceNoteList& list, const PaceNoteRecord* record) {
    // Pointer comparison against the current list's range: a null record, or one from another
    // list, gives -1 and makes both searches return nothing.
    if (!record || record < list.begin() || record >= list.end()) return -1;
    return static_cast<int>(record - list.begin());
}

}  // namespace

PaceNoteRecord* PaceNoteHandler::getNextCalloutPaceNote(const PaceNoteRecord* record, bool allowNoLink) const {
    if (!record) {
        if (logging_) logLine(kNext, "pn is NULL");
        return nullptr;
    }
    std::optional<PaceNoteList> list = PaceNoteList::current();
    int at = list ? indexIn(*list, record) : -1;
    if (!list || at < 0) {
        if (logging_) logLine(kNext, "animSet is NULL");
        return nullptr;
    }
    for (PaceNoteRecord* r = list->begin() + at + 1; r != list->end(); ++r) {
        // This check comes before the skip test, so even a marker beyond the limit ends the
        // search. For example, a record at 200 and a candidate at 1250 give 1050 > 1000, so the
        // result is null.
        if (r->location - record->location > kMaxLinkSearch) {
            if (logging_) logLine(kNext, "maximum distance exceeded");
            return nullptr;
        }
        const uint32_t id = r->id();
        if (logging_) logLine(kNext, "next pacenote id is ", id);
        if (skippedWhenLinking(id)) continue;
        config::PaceNoteDefinitionPtr definition = definitionOf(id);
        if (!definition) {
            if (logging_) logLine(kNext, "paceNote ptr is null for id ", id);
            continue;
        }
        if (!definition->link.empty()) return r;
        if (logging_) logLine(kNext, "pacenote with id ", id, " has no link");
        // With allowNoLink false, the first call without a link word ends the search with null.
        // With true, the search goes on to a later call that has one.
        if (!allowNoLink) return nullptr;
    }
    if (logging_) logLine(kNext, "no next callout pacenote found");
    return nullptr;
}

float PaceNoteHandler::getCallDistanceToNext(const PaceNoteRecord* record) const {
    if (!record) {
        if (logging_) logLine(kDistanceToNext, "pacenote is NULL");
        return 0.0f;
    }
    std::optional<PaceNoteList> list = PaceNoteList::current();
    int at = list ? indexIn(*list, record) : -1;
    if (!list || at < 0) {
        if (logging_) logLine(kDistanceToNext, "animSet is NULL");
        return 0.0f;
    }
    PaceNoteRecord* r = list->begin() + at;
    // The search starts at record itself when it is a DISTANCE_CALL, otherwise at the note right
    // after it.
    if (r->id() != ids::DistanceCall) ++r;
    for (; r != list->end(); ++r) {
        const uint32_t id = r->id();
        if (logging_) logLine(kDistanceToNext, "id of next pacenote is ", id, " at location ", r->location);
        if (id == ids::DistanceCall) {
            // The successor search starts from the distance call with allowNoLink true, so calls
            // without link words are passed over. A distance call at 500 and the next linked call
            // at 620 give 120.
            if (PaceNoteRecord* next = getNextCalloutPaceNote(r, true)) return next->location - r->location;
            if (logging_)
                logLine(kDistanceToNext, "no successor for pacenote with id ", ids::DistanceCall, " at location ",
                        r->location);
            return 0.0f;
        }
        if (!transparentToDistance(id)) return 0.0f;
    }
    return 0.0f;
}

uint32_t PaceNoteHandler::getDistanceCallId(const PaceNoteRecord* record, bool& isDistance) const {
    uint32_t result = ids::NoCall;
    isDistance = false;
    if (!record) return result;
    // Indexed by the bool isDistance, for the log lines only.
    const char* flag[] = {"false", "true"};
    const std::string name = logging_ ? idName(record->id()) : std::string();

    float distance = getCallDistanceToNext(record);
    // isDistance is true only when a DISTANCE_CALL with a linked successor follows record.
    isDistance = distance > 0.0f;
    if (logging_)
        logLine(kDistanceCallId, "distance for pacenote ", name, " at ", record->location, " is ", distance,
                ", isDistance = ", flag[isDistance]);

    PaceNoteRecord* next = nullptr;
    // Without a distance call, and unless the record is flagged NoLink, the gap to the next linked
    // call is used instead. A call without a link word in between leaves next null and the gap
    // unchanged.
    if (!isDistance && !record->hasFlag(PaceNoteRecord::NoLink)) {
        if (logging_) logLine(kDistanceCallId, "pacenote ", name, " is no distance or could link ");
        next = getNextCalloutPaceNote(record, false);
        if (next) {
            distance = next->location - record->location;
            if (logging_)
                logLine(kDistanceCallId, "pacenote ", name, " has next callout pacenote ", idName(next->id()),
                        " at distance ", distance);
        }
    }

    // Rounded to the nearest distance that PaceNoteNumbers knows. The thresholds below apply to
    // this rounded value.
    distance = PaceNoteNumbers::instance().getNearestDistance(distance);
    if (logging_) logLine(kDistanceCallId, "pacenote ", name, " has nearest call distance ", distance);
    // Without a distance call, a gap of 30 m or more is not spoken. For example, a gap of 45 m
    // becomes 0, and the result stays NoCall.
    if (!isDistance && distance >= 30.0f) {
        distance = 0.0f;
        if (logging_) logLine(kDistanceCallId, "fixed call distance of pacenote ", name, " to ", distance);
    }

    // A gap up to 10 m gives the next call's link word, or NoCall when next is null. A gap over 10
    // and under 30 gives AND. A gap of 30 or more is reached only with a distance call.
    if (distance > 0.0f) {
        if (distance <= 10.0f) {
            if (next) {
                config::PaceNoteDefinitionPtr definition = definitionOf(next->id());
                if (definition && !definition->link.empty())
                    result = PaceNoteIds::instance().findId(definition->link).value_or(ids::NoCall);
            }
        } else if (distance < 30.0f) {
            result = ids::And;
        } else {
            isDistance = true;
            const uint32_t metres = static_cast<uint32_t>(std::floor(distance));
            // Whole metres are kept, so 120.7 becomes 120. A value with no number name gives
            // NoCall rather than an identifier that has no sound.
            result = PaceNoteNumbers::instance().nameOf(metres).empty() ? uint32_t(ids::NoCall)
                                                                         : ids::distanceId(metres);
        }
    }
    if (logging_)
        logLine(kDistanceCallId, "call id of pacenote ", name, " is ", result, PaceNoteIds::instance().nameOf(result),
                " having a call distance of ", distance, " isDistance = ", flag[isDistance]);
    return result;
}

}  // namespace rbr::pacenotes
