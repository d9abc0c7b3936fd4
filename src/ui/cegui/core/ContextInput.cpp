/*
 * Forwards the window hook's keyboard and mouse input to the GUI library's default context, and
 * drops it while the library has not started. A key press also goes to the recce input. The GUI
 * counts as active whenever the manager has any mode bit set.
 */
#include "ui/cegui/core/ContextInput.h"

#include <CEGUI/GUIContext.h>
#include <CEGUI/System.h>

#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/recce/RecceInput.h"

namespace rbr::ui::cegui {

namespace {
// Null before the library started or after a failed start.
CEGUI::GUIContext* context() {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    return system ? &system->getDefaultGUIContext() : nullptr;
}
}  // namespace

void ContextInput::keyDown(uint32_t scanCode) {
    CEGUI::GUIContext* c = context();
    if (!c) return;
    // Asked before the key reaches the GUI, which may move the focus.
    const bool typing = textBoxHasFocus();
    c->injectKeyDown(CEGUI::Key::Scan(scanCode));
    // The recce input gets the key after the GUI, along with whether a text box had focus before
    // it.
    recceKeyDown(scanCode, typing);
}
void ContextInput::keyUp(uint32_t scanCode) {
    if (auto* c = context()) c->injectKeyUp(CEGUI::Key::Scan(scanCode));
}
void ContextInput::character(uint32_t code) {
    if (auto* c = context()) c->injectChar(CEGUI::String::value_type(code));
}
void ContextInput::mousePosition(float x, float y) {
    if (auto* c = context()) c->injectMousePosition(x, y);
}
void ContextInput::mouseButton(int button, bool down) {
    // Indices 0, 1 and 2 map to left, right and middle. Any other button is ignored.
    static const CEGUI::MouseButton buttons[] = {CEGUI::LeftButton, CEGUI::RightButton, CEGUI::MiddleButton};
    CEGUI::GUIContext* c = context();
    if (!c || button < 0 || button > 2) return;
    if (down) c->injectMouseButtonDown(buttons[button]);
    else c->injectMouseButtonUp(buttons[button]);
}
void ContextInput::wheel(float notches) {
    if (auto* c = context()) c->injectMouseWheelChange(notches);
}
bool ContextInput::guiActive() const { return manager_.modes() != 0; }

}  // namespace rbr::ui::cegui
