#include "entry/Managers.h"

#include "codriver/PaceNoteHandler.h"
#include "editor/PaceNoteManager.h"

#ifdef KORVANE_HAS_GUI
#include "ui/cegui/core/PaceNoteUiManager.h"
#endif

namespace rbr {

void createManagers(bool enableGui) {
    // The GUI manager's game-mode listener goes first, so that the GUI runs before the editor's own
    // start-up at the first game-mode change can have a message for the user. A Windows build made
    // without the GUI library (KORVANE_CEGUI_D3D9=OFF) has no GUI.
#ifdef KORVANE_HAS_GUI
    if (enableGui) ui::cegui::PaceNoteUiManager::getInstance();
#else
    (void)enableGui;
#endif
    pacenotes::PaceNoteHandler::getInstance();
    pacenotes::PaceNoteManager::getInstance();
}

}  // namespace rbr
