/*
 * Wraps the host's pace-note table, a record pointer plus a count, and edits it in place. Reads go
 * through begin/end. Writes go through install, which copies a sorted vector into a host-allocated
 * block and frees the old block. It can also overwrite the current block when the caller allows it
 * and the count is unchanged. replaceNotes notes how far the run has got, installs the merged list
 * and then reapplies the Played/Passed marks up to that point. findEqual relies on the location
 * order that setNotes and setFileName keep.
 */
#include "pacenotes/PaceNoteList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <boost/algorithm/string/predicate.hpp>

#include "core/host/Host.h"
#include "pacenotes/FileNameRecords.h"
#include "pacenotes/Log.h"

namespace rbr::pacenotes {

namespace {

// A stable sort keeps records at the same location in their input order, so markers pushed ahead
// of notes in withNotesReplaced stay ahead of them.
void sortByLocation(std::vector<PaceNoteRecord>& records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const PaceNoteRecord& a, const PaceNoteRecord& b) { return a.location < b.location; });
}

}  // namespace

std::optional<PaceNoteList> PaceNoteList::current() {
    // The list keeps only a pointer to this table, so it is good only while the host keeps the
    // table.
    abi::HostPaceNoteTable* table = stagePaceNotes();
    if (!table) return std::nullopt;
    return PaceNoteList(*table);
}

int PaceNoteList::count() const {
    // A null array or a negative count reads as empty, so begin()..end() is then an empty range.
    if (!table_->records || table_->count < 0) return 0;
    return table_->count;
}

PaceNoteRecord* PaceNoteList::begin() const { return static_cast<PaceNoteRecord*>(table_->records); }

// Markers keep their marks. With location 120, a note at 100 gets Played|Passed, while notes at
// 120 and beyond lose both marks.
void PaceNoteList::resetPlayedFrom(float location) {
    for (PaceNoteRecord& r : *this) {
        if (r.isMarker()) continue;
        if (r.location < location)
            r.flags |= PaceNoteRecord::RunTimeMarks;
        else
            r.flags &= ~uint32_t(PaceNoteRecord::RunTimeMarks);
    }
}

float PaceNoteList::lastPlayedLocation() const {
    bool found = false;
    float last = 0.0f;
    for (const PaceNoteRecord& r : *this) {
        // FINISH is skipped so that having called it does not place the played point at the
        // stage's end.
        if (!(r.flags & PaceNoteRecord::Played) || r.id() == ids::Finish) continue;
        // The first played note is taken whatever its location, so a played note at a negative
        // location still counts.
        if (!found || r.location > last) last = r.location;
        found = true;
    }
    return found ? last : 0.0f;
}

void PaceNoteList::replaceNotes(const std::vector<PaceNoteRecord>& records) {
    // A separate test is needed because lastPlayedLocation returns 0 both when nothing is played
    // and when the farthest played note is at 0.
    const bool anyPlayed = std::any_of(begin(), end(), [](const PaceNoteRecord& r) {
        return (r.flags & PaceNoteRecord::Played) && r.id() != ids::Finish;
    });
    const float played = lastPlayedLocation();
    // When installing fails, the list and its marks stay as they were. Marks apply strictly below
    // a location, so the next float above the played point also marks a note at exactly that
    // point: played 250 marks a note at 250 but not one at 250.01.
    if (!setNotes(withNotesReplaced(this->records(), records))) return;
    // The note called last keeps its mark too: without it the co-driver says it again after every edit.
    resetPlayedFrom(anyPlayed ? std::nextafter(played, std::numeric_limits<float>::infinity()) : played);
}

std::vector<PaceNoteRecord> PaceNoteList::withNotesReplaced(const std::vector<PaceNoteRecord>& list,
                                                            const std::vector<PaceNoteRecord>& notes) {
    std::vector<PaceNoteRecord> next;
    next.reserve(notes.size() + 4);
    // Markers come from the current list only and notes from the given list only: markers in notes
    // and non-markers in list are dropped.
    for (const PaceNoteRecord& r : list)
        if (r.isMarker()) next.push_back(r);
    for (const PaceNoteRecord& r : notes)
        if (!r.isMarker()) next.push_back(r);
    sortByLocation(next);
    return next;
}

bool PaceNoteList::setNotes(const std::vector<PaceNoteRecord>& records) {
    std::vector<PaceNoteRecord> sorted(records);
    sortByLocation(sorted);
    // With reuse off, a new block is always allocated, even for an unchanged count.
    return install(std::move(sorted), false);
}

bool PaceNoteList::install(std::vector<PaceNoteRecord> records, bool reuseWhenSameCount) {
    // This keeps the byte count within int32. With 12-byte records, more than 178956970 records
    // are refused.
    if (records.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / sizeof(PaceNoteRecord)))
        return false;
    const int32_t newCount = static_cast<int32_t>(records.size());
    // The in-place path copies over the existing block without allocating. Only setFileName asks
    // for it.
    if (reuseWhenSameCount && table_->records && newCount == count()) {
        if (newCount) std::memcpy(table_->records, records.data(), records.size() * sizeof(PaceNoteRecord));
        return true;
    }
    // At least one record's worth, so an empty list still has a block the host can free.
    const size_t bytes = std::max<size_t>(records.size(), 1) * sizeof(PaceNoteRecord);
    void* block = hostAlloc(bytes);
    // When allocation fails, the table keeps its old block and count.
    if (!block) {
        logLine("rbr::pacenotes::PaceNoteList::setNotes()", "host allocation of ", bytes, " bytes failed");
        return false;
    }
    // The zero fill is what an empty list's single spare record holds.
    std::memset(block, 0, bytes);
    if (newCount) std::memcpy(block, records.data(), records.size() * sizeof(PaceNoteRecord));
    void* old = table_->records;
    // The old block is freed only when it differs from the new one, and the pointer is replaced
    // before the count.
    if (block != old) {
        if (old) hostFree(old);
        table_->records = block;
    }
    table_->count = newCount;
    return true;
}

std::string PaceNoteList::fileName(uint32_t kind) const { return decodeFileName(begin(), end(), kind); }

void PaceNoteList::setFileName(uint32_t kind, const std::string& name) {
    // A name that differs only in letter case is left as it is.
    if (boost::algorithm::iequals(name, fileName(kind))) return;

    // The new name records come first and every record of that kind is dropped, so at a shared
    // location the name records stay ahead of the rest after the stable sort.
    std::vector<PaceNoteRecord> next = encodeFileName(kind, name);
    for (const PaceNoteRecord& r : *this)
        if (r.id() != kind) next.push_back(r);
    sortByLocation(next);
    install(std::move(next), true);
}

PaceNoteRecord* PaceNoteList::findEqual(const PaceNoteRecord& record) const {
    // Binary search on location needs the array sorted by location. It then scans the run at
    // exactly the same float location, comparing identifier and modifier.
    PaceNoteRecord* first = std::lower_bound(
        begin(), end(), record.location,
        [](const PaceNoteRecord& r, float location) { return r.location < location; });
    for (PaceNoteRecord* r = first; r != end() && r->location == record.location; ++r)
        if (r->id() == record.id() && r->modifier() == record.modifier()) return r;
    return nullptr;
}

}  // namespace rbr::pacenotes
