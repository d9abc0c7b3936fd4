#pragma once
// One pace-note (or distance) definition read from the definition files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rbr::pacenotes::config {

struct PaceNoteDefinition {
    PaceNoteDefinition() = default;
    PaceNoteDefinition(std::string name_, uint32_t id_) : name(std::move(name_)), id(id_) {}

    std::string name;       // upper case
    uint32_t id = 0;        // for a distance: (metres << 16) + 4080
    uint32_t modifier = 0;  // the modifier bit when name is a modifier name
    std::string texture;
    std::string link;
    std::string category;   // empty for distances
    int column = -1;
    std::vector<std::string> files;    // sample entries, "label::file" or "file"
    std::vector<std::string> samples;  // loaded sample bytes
    std::string standard;
    std::string source;     // absolute path of the category file

    // The parts of sample entry i: "label::file" splits at the first "::" when both parts are
    // non-empty; any other entry is both. Out of range gives "".
    std::string sampleLabel(size_t index) const;
    std::string sampleFile(size_t index) const;
    static std::string labelOf(const std::string& entry);
    static std::string fileOf(const std::string& entry);
};

using PaceNoteDefinitionPtr = std::shared_ptr<PaceNoteDefinition>;
using PaceNoteDefinitions = std::vector<PaceNoteDefinitionPtr>;

}  // namespace rbr::pacenotes::config
