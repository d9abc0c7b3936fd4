#pragma once
// The skeleton of the pace-note exports (BTB and TSV): a header from the whole list, then one entry per
// record in list order. The records are the current stage's list, or a plain list given by a tool.
#include <cstddef>
#include <string>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"

namespace rbr::pacenotes::file {

// A run of records in list order, wherever they live (the host's array or a vector).
struct RecordSpan {
    const PaceNoteRecord* records = nullptr;
    size_t count = 0;

    RecordSpan() = default;
    RecordSpan(const PaceNoteRecord* first, size_t n) : records(first), count(n) {}
    RecordSpan(const std::vector<PaceNoteRecord>& list) : records(list.data()), count(list.size()) {}  // NOLINT
    const PaceNoteRecord* begin() const { return records; }
    const PaceNoteRecord* end() const { return records + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
};

class ExportFile {
public:
    explicit ExportFile(std::string path) : path_(std::move(path)) {}
    virtual ~ExportFile() = default;

    // Writes the current stage's list; raises "NoPaceNotes" when there is none or it is empty.
    virtual void write();
    // Writes a plain list the same way.
    virtual void write(const RecordSpan& records);
    virtual void writeHeader(const RecordSpan& list) = 0;
    virtual void writePaceNote(const PaceNoteRecord& record, size_t index) = 0;

    const std::string& path() const { return path_; }

    // The current stage's records; empty without a stage.
    static RecordSpan currentRecords();

private:
    std::string path_;
};

}  // namespace rbr::pacenotes::file
