#include "entry/Managers.h"

#include "codriver/PaceNoteHandler.h"
#include "editor/PaceNoteManager.h"
#ifdef KORVANE_HAS_GUI
#include "ui/cegui/PaceNoteUiManager.h"
#endif

namespace rbr {

void createManagers(bool enableGui) {
    // The GUI manager goes first: the pace-note manager connects to it on its first game-mode change.
#ifdef KORVANE_HAS_GUI
    if (enableGui) ui::cegui::PaceNoteUiManager::getInstance();
#endif
    (void)enableGui;
    pacenotes::PaceNoteHandler::getInstance();
    pacenotes::PaceNoteManager::getInstance();
}

}  // namespace rbr
