// The panel of the running GUI, apart from the panel itself so that it can be built without the GUI
// manager (the benchmark builds one on the null renderer).
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/recce/ReccePanel.h"

namespace rbr::ui::cegui {

ReccePanel& ReccePanel::getInstance() {
    static ReccePanel panel(PaceNoteUiManager::getInstance().rootWindow());
    return panel;
}

}  // namespace rbr::ui::cegui
