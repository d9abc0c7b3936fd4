#pragma once
// The host's per-frame drawing call, redirected to the GUI's frame function, which draws the GUI and
// then calls the call's previous target with the host's own object.
#include <memory>

#include "core/CodePatch.h"

namespace rbr::ui::cegui {

// Applies the patch over the host's call site; null when the host has no such site or it cannot be written.
std::unique_ptr<CodePatch> redirectFrameCall();

}  // namespace rbr::ui::cegui
