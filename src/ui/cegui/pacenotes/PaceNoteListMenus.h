#pragma once
// The list window's menu bar: File (save into the track file, save as BTB, export to TSV, read from
// BTB, remove all), Settings (the host's display options) and Extras (car damage, full dashboard,
// standard-call column, mute, no wrong way). The switches show their state as "+ label" / "- label".
#include <CEGUI/ForwardRefs.h>

#include <functional>
#include <memory>
#include <vector>

#include "ui/cegui/widgets/MenuToggle.h"

namespace rbr::ui::cegui {

class PaceNoteListRows;
class PaceNoteListTitle;
class PaceNoteListHighlight;

class PaceNoteListMenus {
public:
    PaceNoteListMenus(PaceNoteListRows& rows, PaceNoteListTitle& title, PaceNoteListHighlight& highlight)
        : rows_(rows), title_(title), highlight_(highlight) {}

    void build(CEGUI::Window* menuBar);
    // Every switch shows its value again.
    void updateViews();

private:
    CEGUI::Window* addMenu(const char* key, const char* name);
    void addToggle(CEGUI::Window* popup, const char* key, std::function<bool()> get, std::function<void(bool)> set);
    bool onFileMenu(const CEGUI::EventArgs& args);

    PaceNoteListRows& rows_;
    PaceNoteListTitle& title_;
    PaceNoteListHighlight& highlight_;
    CEGUI::Window* menuBar_ = nullptr;
    CEGUI::Window* saveItem_ = nullptr;
    CEGUI::Window* saveAsBtbItem_ = nullptr;
    CEGUI::Window* exportToTsvItem_ = nullptr;
    CEGUI::Window* readFromBtbItem_ = nullptr;
    CEGUI::Window* removeAllItem_ = nullptr;
    std::vector<std::unique_ptr<MenuToggle>> toggles_;
};

}  // namespace rbr::ui::cegui
