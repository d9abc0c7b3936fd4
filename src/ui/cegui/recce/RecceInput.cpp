/*
 * Passes keys to the recce session, but only when the caller reports that the author is not
 * typing. textBoxHasFocus gives the caller that answer by checking the active child of the default
 * GUI context's root.
 */
#include "ui/cegui/recce/RecceInput.h"

#include <CEGUI/CEGUI.h>

#include "editor/recce/RecceSession.h"

namespace rbr::ui::cegui {

bool textBoxHasFocus() {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    CEGUI::Window* root = system ? system->getDefaultGUIContext().getRootWindow() : nullptr;
    CEGUI::Window* active = root ? root->getActiveChild() : nullptr;
    // With no GUI system, no root, no active child, or a hidden active child, no text box has
    // focus, so keys go to the recce.
    if (!active || !active->isEffectiveVisible()) return false;
    if (auto* box = dynamic_cast<CEGUI::Editbox*>(active)) return !box->isReadOnly();
    if (auto* box = dynamic_cast<CEGUI::MultiLineEditbox*>(active)) return !box->isReadOnly();
    return false;
}

void recceKeyDown(uint32_t scanCode, bool typing) {
    if (typing) return;
    pacenotes::recce::RecceSession::getInstance().keyDown(scanCode);
}

}  // namespace rbr::ui::cegui
