#include "ui/cegui/core/RenderHook.h"

#include "core/host/Host.h"
#include "platform/FloatEnvironment.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace rbr::ui::cegui {

namespace {

using FrameCall = abi::FrameDrawFn;

FrameCall& previousTarget() {
    static FrameCall target = nullptr;
    return target;
}

// Runs in place of the host's call, on the host's object, which goes on to the previous target.
// Nothing may leave it towards the host, and the host's own drawing goes on under its floating-point control.
void RBR_THISCALL frameFunction(abi::HostFrameObject* self) {
    try {
        const platform::OwnFloatEnvironment floats;
        PaceNoteUiManager::getInstance().drawFrame();
    } catch (...) {
    }
    if (FrameCall previous = previousTarget()) previous(self);
}

}  // namespace

std::unique_ptr<CodePatch> redirectFrameCall() {
    const FrameCall replacement = &frameFunction;
    auto patch = hostPatch(HostPatchSite::FrameDrawCall, &replacement, sizeof replacement);
    if (!patch) return nullptr;
    if (!patch->siteMatches()) {
        reportRefusedPatch(HostPatchSite::FrameDrawCall, "the in-game GUI");
        return nullptr;
    }
    previousTarget() = reinterpret_cast<FrameCall>(hostPatchSiteTarget(HostPatchSite::FrameDrawCall));
    if (!patch->apply()) return nullptr;
    return patch;
}

}  // namespace rbr::ui::cegui
