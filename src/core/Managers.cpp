#include "core/Managers.h"

namespace rbr {

void createManagers(bool enableGui) {
    // Neither the GUI manager nor the pace-note manager exists yet; they are obtained here, in this
    // order, once they do: if (enableGui) PaceNoteUiManager::getInstance(); PaceNoteManager::getInstance();
    (void)enableGui;
}

}  // namespace rbr
