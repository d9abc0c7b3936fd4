#pragma once
// The camera model's operations for the host simulator's `menu` command (what the camera editor's
// controls call), so that scripts can drive the model without the window.
#include <string>

namespace rbr::scripted {

// 0 done, 1 bad argument, 2 failed, 3 nothing to act on; -1 when `action` is not a camera action.
int runCameraAction(const std::string& action, const std::string& argument);

}  // namespace rbr::scripted
