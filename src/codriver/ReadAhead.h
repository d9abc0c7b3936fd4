#pragma once
// How much further ahead the co-driver reads where the notes come thick: a call must start no later
// than the lead time before its note, with its modifier and link word or distance said within the time
// its call alone would take, and every call just ahead of it must be able to do the same after it.
// The lengths of each call's samples are worked out once, when the call comes near, and kept.
#include <cstdint>

#include "pacenotes/PaceNoteRecord.h"

namespace rbr::pacenotes {

class PaceNoteHandler;

class ReadAhead {
public:
    // Seconds to add to the lead time of the record at `index` (of `count` records) at `speed` m/s, so
    // that the calls from it on do not pile up behind each other; 0 up to `limit`.
    float extraLead(const PaceNoteRecord* records, int count, int index, float speed, float limit,
                    const PaceNoteHandler& handler) {
        // Asked at every report: the answer kept for a car at a steady speed is found without a call.
        for (const Result& r : results_)
            if (r.record == records + index && r.speed == speed && r.limit == limit) return r.extra;
        return workOut(records, count, index, speed, limit, handler);
    }
    // Forgets every length and result (a new stage, new definitions, or the car went back).
    void clear();

private:
    // The samples of one call: its own, what follows it (modifier, link word or distance) and an "and"
    // said before the next call.
    struct Call {
        const PaceNoteRecord* record = nullptr;
        uint32_t type = 0, flags = 0;
        float location = 0;
        float own = 0, follows = 0, andAfter = 0;
    };
    float workOut(const PaceNoteRecord* records, int count, int index, float speed, float limit,
                  const PaceNoteHandler& handler);
    const Call& lengths(const PaceNoteRecord& record, int index, const PaceNoteHandler& handler);

    static constexpr int kSlots = 64;
    Call calls_[kSlots];
    // The last results: a car at a steady speed asks for the same record report after report.
    struct Result {
        const PaceNoteRecord* record = nullptr;
        float speed = 0, limit = 0, extra = 0;
    };
    Result results_[2];
    int nextResult_ = 0;
};

}  // namespace rbr::pacenotes
