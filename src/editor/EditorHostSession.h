#pragma once
// What the pace-note editor does to the host's own session: the two code patches it keeps applied in
// the menus, the co-driver bank it releases once, the replay word it clears when a stage loads, and
// the stage clock, split times and car position of a jump while driving.
#include <memory>

#include "core/CodePatch.h"

namespace rbr::pacenotes {

class EditorHostSession {
public:
    // In the menus: (re)applies both patches; nothing for a patch site the host's profile does not give
    // or whose bytes are not the expected ones (reported once).
    void applyPatches();
    // A stage loads: the co-driver bank is released the first time, the replay's stage-load word cleared.
    void onStageLoading();
    // Driving: moves the stage clock and the car to location (frame: its recorded frame position) and
    // times the splits passed on the way, each once.
    void jumpWhileDriving(float location, float frame);

private:
    bool bankReleased_ = false;
    bool patchesMade_ = false;
    std::unique_ptr<CodePatch> constantPatch_;
    std::unique_ptr<CodePatch> codePatch_;
};

}  // namespace rbr::pacenotes
