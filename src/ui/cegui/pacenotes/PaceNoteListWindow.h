#pragma once
// The pace-note editor's main window: the stage's notes in a list with the note ahead of the car
// highlighted, add and delete, the definition-file choosers, the car-position panel with the jump and
// the replay pause, the menus and the title. It keeps no notes of its own: every change goes through
// the pace-note manager, whose events the window hands to its parts:
//   PaceNoteListRows        the list and its cells
//   PaceNoteListHighlight   the note ahead of the car, the position reports and the wrong-way clearing
//   PaceNoteListCarPosition the car's location, the jump and (PaceNoteListReplayPause) the replay pause
//   PaceNoteListFileBoxes   the definition-file choosers
//   PaceNoteListMenus       File, Settings and Extras
//   PaceNoteListTitle       the title with its save mark
#include <CEGUI/ForwardRefs.h>

#include "ui/cegui/pacenotes/PaceNoteListCarPosition.h"
#include "ui/cegui/pacenotes/PaceNoteListFileBoxes.h"
#include "ui/cegui/pacenotes/PaceNoteListHighlight.h"
#include "ui/cegui/pacenotes/PaceNoteListMenus.h"
#include "ui/cegui/pacenotes/PaceNoteListRows.h"
#include "ui/cegui/pacenotes/PaceNoteListTitle.h"

namespace rbr::ui::cegui {

class RbrMultiColumnList;

class PaceNoteListWindow {
public:
    // Built by the GUI's start; needs the running GUI.
    static PaceNoteListWindow& getInstance();

    CEGUI::FrameWindow* frame() const { return frameWindow_; }
    RbrMultiColumnList* list() const { return rows_.list(); }

    // The title mark: 0 saved "=", 1 modified "*", 2 save failed "!".
    int titleState() const { return title_.state(); }
    void highlight() { highlight_.highlight(); }
    void onCarPosition(float raw) { highlight_.onCarPosition(raw); }

private:
    PaceNoteListWindow();
    ~PaceNoteListWindow();
    void buildTree();
    void subscribe();
    void updateButtons();

    bool onRowsChanged(const CEGUI::EventArgs& args);
    bool onRowChanged(const CEGUI::EventArgs& args);
    bool onManagerMode(const CEGUI::EventArgs& args);
    bool onActiveChanged(const CEGUI::EventArgs& args);
    bool onPaceNotesFileChanged(const CEGUI::EventArgs& args);
    bool onDamageActive(const CEGUI::EventArgs& args);
    bool onSelectionChanged(const CEGUI::EventArgs& args);
    bool onAdd(const CEGUI::EventArgs& args);
    bool onDelete(const CEGUI::EventArgs& args);
    bool onClose(const CEGUI::EventArgs& args);

    CEGUI::FrameWindow* frameWindow_ = nullptr;
    CEGUI::Window* clientWindow_ = nullptr;
    CEGUI::Window* menuBar_ = nullptr;
    CEGUI::Window* addButton_ = nullptr;
    CEGUI::Window* deleteButton_ = nullptr;
    // In this order, so that the host makes the replay pause's listener node before the highlight's.
    PaceNoteListRows rows_;
    PaceNoteListTitle title_;
    PaceNoteListCarPosition carPosition_;
    PaceNoteListHighlight highlight_;
    PaceNoteListMenus menus_;
    PaceNoteListFileBoxes fileBoxes_;
};

}  // namespace rbr::ui::cegui
