#pragma once
// The host's pace-note list of the current stage, edited in place. The array belongs to the host,
// which frees it itself: a new array is always allocated, and the old one freed, with the host's own
// allocator.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/host/HostImage.h"
#include "pacenotes/PaceNoteRecord.h"

namespace rbr::pacenotes {

class PaceNoteList {
public:
    explicit PaceNoteList(abi::HostPaceNoteTable& table) : table_(&table) {}

    // The current stage's list; none when no stage is loaded.
    static std::optional<PaceNoteList> current();

    int count() const;
    PaceNoteRecord* begin() const;
    PaceNoteRecord* end() const { return begin() + count(); }
    PaceNoteRecord& operator[](int index) const { return begin()[index]; }
    std::vector<PaceNoteRecord> records() const { return {begin(), end()}; }

    // Marks every note (not the markers) before location as played and passed, the rest as not.
    void resetPlayedFrom(float location);
    // The farthest played note but FINISH; 0 when none.
    float lastPlayedLocation() const;

    // The list's own markers plus every given record that is not a marker, sorted; played marks
    // are restored up to where they were.
    void replaceNotes(const std::vector<PaceNoteRecord>& records);
    // What replaceNotes makes of a list: its markers and every record of notes that is not a marker,
    // sorted by location (equal locations keep their order).
    static std::vector<PaceNoteRecord> withNotesReplaced(const std::vector<PaceNoteRecord>& list,
                                                         const std::vector<PaceNoteRecord>& notes);
    // Installs a sorted copy of records in a new host block. False (list unchanged) when the host
    // cannot allocate it.
    bool setNotes(const std::vector<PaceNoteRecord>& records);

    // The file name carried two characters per record by the notes of kind (4095 or 4094).
    std::string fileName(uint32_t kind) const;
    // Replaces the records of kind by ones spelling name at the very start of the stage.
    void setFileName(uint32_t kind, const std::string& name);

    // The note at exactly the same location with the same identifier and modifier; null when none.
    PaceNoteRecord* findEqual(const PaceNoteRecord& record) const;

private:
    bool install(std::vector<PaceNoteRecord> records, bool reuseWhenSameCount);

    abi::HostPaceNoteTable* table_;
};

}  // namespace rbr::pacenotes
