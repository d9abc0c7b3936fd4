#pragma once
// The UI mode: one bit per group of plug-in windows that is open, and the game modes in which the GUI
// is drawn and takes double-clicks.
#include <cstdint>

namespace rbr::ui::cegui {

enum UiMode : uint32_t {
    ModePaceNoteEditor = 0x01,
    ModeCameraEditor = 0x02,
    ModeFileDialog = 0x04,
    ModeCarDamage = 0x08,
    ModeMessageBox = 0x10,
};

// Driving, the pause menu, replays and the two replay menus.
inline bool guiShownInGameMode(int32_t gameMode) {
    return gameMode == 1 || gameMode == 2 || gameMode == 8 || gameMode == 9 || gameMode == 10;
}

}  // namespace rbr::ui::cegui
