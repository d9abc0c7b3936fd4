/*
 * Loads one stage's pace-note and ranges set files into a DefinitionStore, reporting each named
 * file that does not exist.
 */
#include "pacenotes/config/DefinitionSet.h"

#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/config/DefinitionFiles.h"

namespace rbr::pacenotes::config {

bool loadDefinitionSet(DefinitionStore& store, const std::string& file, const std::string& rangesFile,
                       const MissingSetFile& missing) {
    if (file.empty()) return false;
    auto& files = DefinitionFiles::instance();
    if (!files.exists(ids::PacenotesFile, file)) {
        if (missing) missing(ids::PacenotesFile, file);
        return false;
    }
    // The readers consult PaceNoteIds, which clear() resets to the built-in names.
    store.clear();
    PaceNoteDefinitions read;
    files.read(ids::PacenotesFile, file, read);
    // A missing ranges file is reported but leaves the result true; when the ranges file is read,
    // its definitions follow the pace notes in read.
    if (!rangesFile.empty()) {
        if (files.exists(ids::RangesFile, rangesFile))
            files.read(ids::RangesFile, rangesFile, read);
        else if (missing)
            missing(ids::RangesFile, rangesFile);
    }
    // The store gets every definition in a single add call.
    store.add(read);
    return true;
}

}  // namespace rbr::pacenotes::config
