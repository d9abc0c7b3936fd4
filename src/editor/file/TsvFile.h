#pragma once
// TSV export: a header of translated column titles and one tab-separated line per record, for
// spreadsheets. Only written, never read.
#include <fstream>
#include <string>

#include "editor/file/ExportFile.h"

namespace rbr::pacenotes::file {

class TsvFile : public ExportFile {
public:
    using ExportFile::ExportFile;

    // Opens (and empties) the file, then writes the current stage's list; raises "OpenFileFailed",
    // "NoPaceNotes" or "WriteFileFailed". What was written before a failure stays in the file.
    void write() override;
    void write(const RecordSpan& records) override;

    void writeHeader(const RecordSpan& list) override;
    void writePaceNote(const PaceNoteRecord& record, size_t index) override;

private:
    template <class Body>
    void withStream(Body body);

    std::ofstream stream_;
};

}  // namespace rbr::pacenotes::file
