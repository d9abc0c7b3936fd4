#pragma once
// What ties the running GUI to the editor service below it: messages for the user go to the message
// box, the manager's file requests to the file dialog, and the pace-note editor's UI mode bit is
// mirrored into the manager's active flag.

namespace rbr::ui::cegui {

class PaceNoteUiManager;

void connectEditorService(PaceNoteUiManager& manager);
// After a failed start: messages are printed again and file requests go nowhere.
void disconnectEditorService();

}  // namespace rbr::ui::cegui
