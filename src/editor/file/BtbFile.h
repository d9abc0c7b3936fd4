#pragma once
// BTB files: a stage's pace notes as an ini file, section "PACENOTES" key "count" and one section
// "P<index>" per record with "type" (the first word), "distance" (the location) and "flag".
#include <cstddef>
#include <string>
#include <vector>

#include "editor/file/ExportFile.h"

namespace rbr::pacenotes::file {

struct BtbReadResult {
    std::vector<PaceNoteRecord> records;  // in file order
    size_t dropped = 0;                   // records whose distance is not a finite number
    bool applied = false;                 // the stage's list took them
};

class BtbFile : public ExportFile {
public:
    using ExportFile::ExportFile;

    void writeHeader(const RecordSpan& list) override;
    void writePaceNote(const PaceNoteRecord& record, size_t index) override;

    // Reads the file into the current stage's list when the stage has a list that is not empty: the
    // stage keeps its own markers, the file's markers are dropped, the result is sorted by location.
    // A missing file, or one without a readable record, raises Exception and changes nothing.
    BtbReadResult read();
    // Reads the records only. A "count" beyond the "P" sections that exist reads no further than
    // they go; a record whose distance is not a finite number is dropped and counted.
    BtbReadResult readRecords() const;

    // What read() makes of a plain list: list's markers and every read record that is not a marker,
    // sorted by location (equal locations keep their order).
    static std::vector<PaceNoteRecord> merge(const std::vector<PaceNoteRecord>& list,
                                             const std::vector<PaceNoteRecord>& read);
};

}  // namespace rbr::pacenotes::file
