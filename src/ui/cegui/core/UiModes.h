#pragma once
// The UI mode: one bit per group of plug-in windows that is open.
#include <cstdint>

namespace rbr::ui::cegui {

enum UiMode : uint32_t {
    ModePaceNoteEditor = 0x01,
    ModeCameraEditor = 0x02,
    ModeFileDialog = 0x04,
    ModeCarDamage = 0x08,
    ModeMessageBox = 0x10,
};

}  // namespace rbr::ui::cegui
