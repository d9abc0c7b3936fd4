// BTB files from anywhere: reading never trusts "count", never keeps a distance that is not finite,
// and merging what was read into a stage's list keeps the list's markers and its order.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/file/BtbFile.h"
#include "pacenotes/PaceNoteList.h"

using rbr::pacenotes::PaceNoteList;
using rbr::pacenotes::PaceNoteRecord;
using rbr::pacenotes::file::BtbFile;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::filesystem::path folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("korvane-fuzz-btb-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new name each time: the profile reader must never see an earlier input under the same name.
    static uint64_t serial = 0;
    const auto path = folder() / ("input-" + std::to_string(serial++) + ".ini");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const auto result = BtbFile(path.string()).readRecords();
    std::filesystem::remove(path);

    size_t sections = 0;
    for (size_t i = 0; i + 1 < size; ++i)
        if (data[i] == '[') ++sections;
    check(result.records.size() + result.dropped <= sections);
    for (const auto& r : result.records) check(std::isfinite(r.location));

    const std::vector<PaceNoteRecord> stage = {{21, 0, 0, 0.0f}, {22, 0, 0, 900.0f}};
    const auto merged = PaceNoteList::withNotesReplaced(stage, result.records);
    size_t markers = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
        if (merged[i].isMarker()) ++markers;
        if (i) check(!(merged[i].location < merged[i - 1].location));
    }
    check(markers == 2);
    return 0;
}
