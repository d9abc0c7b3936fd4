/*
 * Writes the list window's frame title from the state's mark, the pace-note manager's track file
 * path and the rows' count; attach must come before show, since show writes through the frame.
 */
#include "ui/cegui/pacenotes/PaceNoteListTitle.h"

#include <CEGUI/CEGUI.h>

#include <string>

#include "editor/PaceNoteManager.h"
#include "ui/cegui/pacenotes/PaceNoteListRows.h"
#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {

void PaceNoteListTitle::show(State state) {
    // Indexed by State, so the marks stay in the enum's order: Modified with 5 rows and track file
    // T gives "*T (5)".
    static const char marks[] = {'=', '*', '!'};
    state_ = state;
    const std::string title = std::string(1, marks[state_]) +
                              pacenotes::PaceNoteManager::getInstance().trackFilePath() + " (" +
                              std::to_string(rows_.count()) + ")";
    frame_->setText(utf8(title));
}

}  // namespace rbr::ui::cegui
