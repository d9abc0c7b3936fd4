#pragma once
// A game folder and a host with a current stage for the BTB and TSV tests.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/FakeHost.h"
#include "../support/TempGameFolder.h"
#include "pacenotes/PaceNoteRecord.h"

namespace filetest {

using rbr::pacenotes::PaceNoteRecord;

inline PaceNoteRecord note(uint16_t type, float location, uint32_t flags = 0, int16_t value = 0) {
    return PaceNoteRecord{type, value, flags, location};
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The host with its stage current.
class StageHost : public testsupport::FakeHost {
public:
    StageHost() { image.currentStage = &stage; }
    void setList(const std::vector<PaceNoteRecord>& records) { setStageNotes(records); }
    std::vector<PaceNoteRecord> list() const { return stageNotes(); }
    void removeStage() { image.currentStage = nullptr; }
};

}  // namespace filetest
