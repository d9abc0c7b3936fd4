#pragma once
// BTB files: a stage's pace notes as an ini file, section "PACENOTES" key "count" and one section
// "P<index>" per record with "type" (the first word), "distance" (the location) and "flag".
#include <cstddef>
#include <string>
#include <vector>

#include "core/Ini.h"
#include "editor/file/ExportFile.h"

namespace rbr::pacenotes::file {

struct BtbReadResult {
    std::vector<PaceNoteRecord> records;  // in file order
    size_t dropped = 0;                   // records whose distance is not a finite number
    size_t droppedNotes = 0;              // of them, records other than markers
    bool applied = false;                 // the stage's list took them

    // Records other than markers: what an import brings (the stage keeps its own markers).
    size_t notes() const;
};

class BtbFile : public ExportFile {
public:
    using ExportFile::ExportFile;
    using ExportFile::write;

    // Writes the file once with every key, giving the bytes that one write per key would give.
    // Raises "NoPaceNotes" before the file is touched, "WriteIniFailed" when the write fails and
    // "BtbTooManyNotes", leaving the file as it was, for a list whose section names could not be listed
    // when the file is read, or whose text does not fit in memory.
    void write(const RecordSpan& records) override;
    void writeHeader(const RecordSpan& list) override;
    void writePaceNote(const PaceNoteRecord& record, size_t index) override;

    // Reads the file into the current stage's list when the stage has a list that is not empty: the
    // stage keeps its own markers, the file's markers are dropped, the result is sorted by location.
    // A file that gives no note other than markers raises "ReadBtbNoNotes" ("ReadBtbNoDistance" when
    // its notes were dropped for their distance) and changes nothing; a missing file raises
    // the file's name and "ReadBtbNotFound".
    BtbReadResult read();
    // Reads the records only: every "P" section from 0 to "count" - 1 that the file has. A "count"
    // beyond the sections that exist reads no further than they go; a record whose distance is not
    // a finite number is dropped and counted. Raises "ReadBtbTooLarge" when the list of the file's
    // section names does not fit the largest buffer.
    BtbReadResult readRecords() const;

private:
    std::vector<ini::Write> pending_;  // the keys of the write in progress
};

}  // namespace rbr::pacenotes::file
