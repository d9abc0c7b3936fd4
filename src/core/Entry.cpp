// The plug-in's only export. The host calls it once with its game interface and keeps the result.
#include "core/RbrPlugin.h"
#include "core/Settings.h"

#ifdef KORVANE_HAS_GUI
#include "ui/cegui/PaceNoteUiManager.h"
#endif

namespace {
// The GUI manager is made first, then the front-end page makes the other managers.
void createGuiManager() {
#ifdef KORVANE_HAS_GUI
    if (rbr::EnableGuiSetting().read()) rbr::ui::cegui::PaceNoteUiManager::getInstance();
#endif
}
}  // namespace

RBR_EXPORT rbr::abi::PluginObject* RBR_CreatePlugin(rbr::abi::HostGame* game) {
    try {
        createGuiManager();
        return rbr::createPlugin(game);
    } catch (...) {
        return nullptr;
    }
}
