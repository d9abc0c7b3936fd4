#include "ui/cegui/core/RenderHook.h"

#include "core/host/Host.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace rbr::ui::cegui {

namespace {

using FrameCall = abi::FrameDrawFn;

FrameCall& previousTarget() {
    static FrameCall target = nullptr;
    return target;
}

// Runs in place of the host's call, on the host's object, which goes on to the previous target.
// Nothing may leave it towards the host.
void RBR_THISCALL frameFunction(abi::HostFrameObject* self) {
    try {
        PaceNoteUiManager::getInstance().drawFrame();
    } catch (...) {
    }
    if (FrameCall previous = previousTarget()) previous(self);
}

}  // namespace

std::unique_ptr<CodePatch> redirectFrameCall() {
    abi::HostCode* code = hostCode();
    if (!code) return nullptr;
    previousTarget() = code->frameDrawCall;
    const FrameCall replacement = &frameFunction;
    auto patch = std::make_unique<CodePatch>(sizeof replacement, &code->frameDrawCall, &replacement);
    if (!patch->apply()) return nullptr;
    return patch;
}

}  // namespace rbr::ui::cegui
