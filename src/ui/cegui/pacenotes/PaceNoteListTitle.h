#pragma once
// The list window's title: a mark for the state of the notes, the track file and the number of rows,
// e.g. "=Maps\track07.dls (5)".
#include <CEGUI/ForwardRefs.h>

namespace rbr::ui::cegui {

class PaceNoteListRows;

class PaceNoteListTitle {
public:
    // The marks "=", "*" and "!".
    enum State { Saved = 0, Modified = 1, SaveFailed = 2 };

    explicit PaceNoteListTitle(const PaceNoteListRows& rows) : rows_(rows) {}
    void attach(CEGUI::FrameWindow* frame) { frame_ = frame; }

    State state() const { return state_; }
    // Sets the state and writes the title.
    void show(State state);

private:
    const PaceNoteListRows& rows_;
    CEGUI::FrameWindow* frame_ = nullptr;
    State state_ = Saved;
};

}  // namespace rbr::ui::cegui
