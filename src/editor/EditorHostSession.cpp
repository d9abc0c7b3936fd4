#include "editor/EditorHostSession.h"

#include <algorithm>
#include <optional>

#include "core/host/Host.h"
#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/PaceNoteList.h"

namespace rbr::pacenotes {

namespace {
constexpr float kHostConstant = 28800.0f;
constexpr uint8_t kNoOperations[2] = {0x90, 0x90};
// The stage clock advances by the time the jumped distance takes at 10 km/h.
constexpr float kJumpSpeed = 2.7777779f;
}  // namespace

void EditorHostSession::applyPatches() {
    abi::HostCode* code = hostCode();
    if (!code) return;
    if (!constantPatch_) {
        constantPatch_ = std::make_unique<CodePatch>(sizeof kHostConstant, &code->constantSite, &kHostConstant);
        codePatch_ = std::make_unique<CodePatch>(sizeof kNoOperations, code->codeSite, kNoOperations);
    }
    constantPatch_->apply();
    codePatch_->apply();
}

void EditorHostSession::onStageLoading() {
    if (!bankReleased_) {
        bankReleased_ = true;
        if (hasCoDriverBank()) releaseBank();
    }
    if (abi::HostReplay* replay = replayPlayer()) replay->stageLoadWord = 0;
}

void EditorHostSession::jumpWhileDriving(float location, float frame) {
    const float reference = stageReferenceDistance();
    const float distance = reference < location ? location - reference : location;
    const float clock = std::max(stageClock(), distance / kJumpSpeed);
    setStageClock(clock);
    abi::HostStage* stage = currentStage();
    std::optional<float> raw = carRawPosition();
    const float carLocation = raw && stage ? stageLocation(stage, *raw) : 0.0f;
    std::optional<PaceNoteList> list = PaceNoteList::current();
    if (list && distance > carLocation) {
        int split = 0;
        for (PaceNoteRecord& r : *list) {
            if (r.id() != ids::Split) continue;
            // A split is timed once.
            if (r.location > carLocation && r.location <= distance && !r.hasFlag(PaceNoteRecord::Passed)) {
                setSplitTime(split, clock);
                r.flags |= PaceNoteRecord::Passed;
            }
            ++split;
        }
    }
    placeCar(frame);
    stopCoDriverSounds();
}

}  // namespace rbr::pacenotes
