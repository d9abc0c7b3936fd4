#include "entry/Managers.h"

#include "codriver/PaceNoteHandler.h"
#include "editor/PaceNoteManager.h"

namespace rbr {

void createManagers(bool enableGui) {
    // No GUI manager is built yet; enableGui decides only whether the manager's events fire.
    (void)enableGui;
    pacenotes::PaceNoteHandler::getInstance();
    pacenotes::PaceNoteManager::getInstance();
}

}  // namespace rbr
