// Track data files from anywhere: indexing never reads outside the image, a rejected file builds
// nothing to write, and an accepted one rebuilds into a canonical image that loads again and is a
// fixed point of the rebuild.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dls/DlsFile.h"

using rbr::dls::DlsFile;
using rbr::pacenotes::PaceNoteRecord;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DlsFile file("fuzz.dls");  // nothing here saves to disk
    std::vector<uint8_t> first;
    if (!file.loadImage(data, size)) {
        check(file.segments().empty());
        check(!file.buildImage(first));
        return 0;
    }
    // Touch every set name and the stage's notes: bounded reads only.
    for (int32_t i = 0; i < file.setCount(); ++i) (void)file.setName(i);
    (void)file.paceNotes();
    check(file.buildImage(first));
    DlsFile canonical("fuzz.dls");
    check(canonical.loadImage(first.data(), first.size()));  // what a save writes loads again

    // New notes from the last bytes of the input, with the run-time marks set.
    std::vector<PaceNoteRecord> notes(size >= 24 ? 2 : 1);
    for (size_t i = 0; i < notes.size(); ++i) {
        std::memcpy(&notes[i], data + (size >= 24 ? size - 24 + 12 * i : 0), size >= 24 ? 12 : 0);
        notes[i].flags |= 0x80000200u;
    }
    const bool hasStage = file.findSet("Driveline") >= 0;
    file.setPaceNotes(notes);
    std::vector<uint8_t> second;
    check(file.buildImage(second));

    DlsFile reloaded("fuzz.dls");
    check(reloaded.loadImage(second.data(), second.size()));
    std::vector<uint8_t> third;
    check(reloaded.buildImage(third));
    check(third == second);
    if (hasStage) {
        const auto stored = reloaded.paceNotes();
        check(stored.size() == notes.size());
        for (size_t i = 0; i < stored.size(); ++i) check((stored[i].flags & 0x80000200u) == 0);
    }
    return 0;
}
