#pragma once
// A game folder and a host with a current stage for the BTB and TSV tests.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../pacenotes/TestGameFolder.h"
#include "core/host/Host.h"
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

// The host's current stage with a list in host memory (plain malloc stands in for the host heap).
class StageHost {
public:
    StageHost() {
        image_.currentStage = &stage_;
        image_.functions.alloc = [](uint32_t size) { return std::malloc(size ? size : 1); };
        image_.functions.free = [](void* block) { std::free(block); };
        rbr::testing::installHost(&image_);
    }
    ~StageHost() {
        std::free(stage_.paceNotes.records);
        rbr::testing::installHost(nullptr);
    }
    void setList(const std::vector<PaceNoteRecord>& records) {
        std::free(stage_.paceNotes.records);
        stage_.paceNotes.records = nullptr;
        stage_.paceNotes.count = int32_t(records.size());
        if (records.empty()) return;
        stage_.paceNotes.records = std::malloc(records.size() * sizeof(PaceNoteRecord));
        std::memcpy(stage_.paceNotes.records, records.data(), records.size() * sizeof(PaceNoteRecord));
    }
    std::vector<PaceNoteRecord> list() const {
        const auto* first = static_cast<const PaceNoteRecord*>(stage_.paceNotes.records);
        return first ? std::vector<PaceNoteRecord>(first, first + stage_.paceNotes.count) : std::vector<PaceNoteRecord>{};
    }
    void removeStage() { image_.currentStage = nullptr; }

private:
    rbr::abi::HostImage image_{};
    rbr::abi::HostStage stage_{};
};

}  // namespace filetest
