#include "entry/Managers.h"

#include "editor/PaceNoteManager.h"

namespace rbr {

void createManagers(bool enableGui) {
    // The GUI manager comes first once it exists: if (enableGui) PaceNoteUiManager::getInstance();
    (void)enableGui;
    pacenotes::PaceNoteManager::getInstance();
}

}  // namespace rbr
