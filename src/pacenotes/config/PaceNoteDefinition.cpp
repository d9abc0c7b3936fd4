/*
 * Splits the sample entries of a definition into a label and a file name.
 */
#include "pacenotes/config/PaceNoteDefinition.h"

namespace rbr::pacenotes::config {

namespace {
// Position of "::" when both sides are non-empty, else npos.
size_t splitAt(const std::string& entry) {
    size_t at = entry.find("::");
    // "L1::a.wav" splits at 2 into "L1" and "a.wav"; "::a.wav" and "a::" give npos, so the whole
    // entry is both label and file.
    if (at == std::string::npos || at == 0 || at + 2 >= entry.size()) return std::string::npos;
    return at;
}
}  // namespace

std::string PaceNoteDefinition::labelOf(const std::string& entry) {
    size_t at = splitAt(entry);
    // Only the first "::" counts: "a::b::c" has the label "a" and the file "b::c".
    return at == std::string::npos ? entry : entry.substr(0, at);
}

std::string PaceNoteDefinition::fileOf(const std::string& entry) {
    size_t at = splitAt(entry);
    return at == std::string::npos ? entry : entry.substr(at + 2);
}

std::string PaceNoteDefinition::sampleLabel(size_t index) const {
    return index < files.size() ? labelOf(files[index]) : std::string();
}

std::string PaceNoteDefinition::sampleFile(size_t index) const {
    return index < files.size() ? fileOf(files[index]) : std::string();
}

}  // namespace rbr::pacenotes::config
