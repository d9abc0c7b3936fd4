#pragma once
// The definition sets below "Plugins\Korvane\config\": the catalogue of chosen files per kind and
// the reading of one set (chosen file -> packages -> categories -> definitions).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pacenotes/config/PaceNoteDefinition.h"

namespace rbr::pacenotes::config {

class DefinitionFiles {
public:
    static DefinitionFiles& instance();

    // Absolute folder of a kind (4095 pace notes, 4094 ranges), ending with a separator; empty for
    // any other kind.
    static std::string folder(uint32_t kind);

    // "*.ini" names in the kind's folder, listed on first use; empty when the folder cannot be listed.
    const std::vector<std::string>& listFiles(uint32_t kind);
    bool exists(uint32_t kind, const std::string& name) const;

    // Appends every definition of the set named file of kind, in file order. Missing package and
    // category files are reported, one message each, and skipped.
    void read(uint32_t kind, const std::string& file, PaceNoteDefinitions& out);

    // Forgets the catalogue and the category files read so far.
    void clear();

private:
    void readCategory(uint32_t kind, const std::string& path, const std::string& category,
                      PaceNoteDefinitions& out);

    std::map<uint32_t, std::vector<std::string>> catalogue_;
    // Category files already read, by kind and lower-case path; a file named twice is read once.
    // Their samples come from the sound package named when they were read.
    std::map<std::pair<uint32_t, std::string>, PaceNoteDefinitions> categories_;
    std::string categoriesSounds_;
};

// Reports a missing definition file to the user: "FileDontExist: <name>" titled "ReadDefinitionIniFile".
void reportMissingFile(const std::string& name);

}  // namespace rbr::pacenotes::config
