/*
 * Keeps the editor's host-side effects in one object. applyPatches builds its two code patches on
 * the first call and re-applies them on every call. onStageLoading releases the co-driver bank
 * only the first time and clears the replay word every time. jumpWhileDriving moves the stage
 * clock forward, times each split between the car and the target once, and then places the car.
 */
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
    // The flag is set before the lookups, so a site for which hostPatch gives no patch is not
    // looked up again on later calls.
    if (!patchesMade_) {
        patchesMade_ = true;
        constantPatch_ = hostPatch(HostPatchSite::ConstantSite, &kHostConstant, sizeof kHostConstant);
        codePatch_ = hostPatch(HostPatchSite::CodeSite, kNoOperations, sizeof kNoOperations);
        // A build that holds other bytes there keeps its own code; the player is told which.
        if (constantPatch_ && !constantPatch_->siteMatches())
            reportRefusedPatch(HostPatchSite::ConstantSite, "the editor's change of the host constant");
        if (codePatch_ && !codePatch_->siteMatches())
            reportRefusedPatch(HostPatchSite::CodeSite, "the editor's change of the host code");
    }
    if (constantPatch_) constantPatch_->apply();
    if (codePatch_) codePatch_->apply();
}

void EditorHostSession::onStageLoading() {
    // The flag is set whether or not a bank exists, so the check and the release happen at most
    // once for this session object.
    if (!bankReleased_) {
        bankReleased_ = true;
        if (hasCoDriverBank()) releaseBank();
    }
    if (auto* word = hostValueAs<int32_t>(HostValue::ReplayStageLoadWord)) *word = 0;
}

void EditorHostSession::jumpWhileDriving(float location, float frame) {
    const float reference = stageReferenceDistance();
    // Past the reference, distance is measured from it; otherwise location is taken as it is.
    // Example: reference 500 and location 800 give 300, while location 400 gives 400.
    const float distance = reference < location ? location - reference : location;
    // The clock never goes back. Example: a distance of 100 gives at least 100 / 2.7777779 = 36.
    const float clock = std::max(stageClock(), distance / kJumpSpeed);
    setStageClock(clock);
    abi::HostStage* stage = currentStage();
    std::optional<float> raw = carRawPosition();
    // Without a stage or a raw position the car counts as at 0, so every split up to distance can
    // be timed.
    const float carLocation = raw && stage ? stageLocation(stage, *raw) : 0.0f;
    std::optional<PaceNoteList> list = PaceNoteList::current();
    // Only a forward jump times splits.
    if (list && distance > carLocation) {
        // split counts every Split note in list order, whether it is timed here or not, so the
        // index passed to setSplitTime is that note's ordinal among the splits.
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
