#pragma once
// The list window's definition-file choosers: the pace-notes file and the ranges file of the stage,
// each a read-only box listing the files of its kind. A choice goes to the pace-note manager.
#include <CEGUI/ForwardRefs.h>

#include <cstdint>

namespace rbr::ui::cegui {

class PaceNoteListFileBoxes {
public:
    // The two boxes, one below the other from y.
    void build(CEGUI::Window* parent, float y);
    // Lists the files and shows the stage's current ones.
    void fill();
    void subscribe();
    // The stage's file of kind (pace notes or ranges) as the manager has it now.
    void showCurrent(uint32_t kind);

private:
    CEGUI::Combobox* boxOf(uint32_t kind) const;
    void fill(CEGUI::Combobox* box, uint32_t kind);
    bool onFileChosen(const CEGUI::EventArgs& args);

    CEGUI::Combobox* pacenotesBox_ = nullptr;
    CEGUI::Combobox* rangesBox_ = nullptr;
};

}  // namespace rbr::ui::cegui
