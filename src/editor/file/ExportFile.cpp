/*
 * Runs the export skeleton the subclasses share: an empty list is refused, then one header is
 * written from the whole list and each record is written with its position.
 */
#include "editor/file/ExportFile.h"

#include "core/Exception.h"
#include "core/LanguageStrings.h"
#include "pacenotes/PaceNoteList.h"

namespace rbr::pacenotes::file {

RecordSpan ExportFile::currentRecords() {
    const auto list = PaceNoteList::current();
    // No stage, or a count of zero or below, gives an empty span.
    if (!list || list->count() <= 0) return {};
    return RecordSpan(list->begin(), size_t(list->count()));
}

void ExportFile::write() { write(currentRecords()); }

void ExportFile::write(const RecordSpan& records) {
    if (records.empty())
        throw Exception("rbr::pacenotes::file::ExportFile::write()",
                        rbr::translate("NoPaceNotes", rbr::mainStringsFile()));
    writeHeader(records);
    for (size_t i = 0; i < records.size(); ++i) writePaceNote(records.records[i], i);
}

}  // namespace rbr::pacenotes::file
