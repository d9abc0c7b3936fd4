#pragma once
// The pace-note editor's main window: the stage's notes in a three-column list with the note ahead of
// the car highlighted, add and delete, the definition-file choosers, the car-position jump and the
// replay pause, and the menus (file actions, host display options, extras). It keeps no notes of its
// own: every change goes through the pace-note manager, whose events redraw it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/host/HostListener.h"
#include "ui/cegui/widgets/MenuToggle.h"

namespace CEGUI {
class Window;
class FrameWindow;
class Combobox;
class EventArgs;
class ListboxTextItem;
}  // namespace CEGUI

namespace rbr::ui::cegui {

class RbrSpinner;
class RbrMultiColumnList;
class PaceNoteListItem;

class PaceNoteListWindow {
public:
    // Built by the GUI's start; needs the running GUI.
    static PaceNoteListWindow& getInstance();

    CEGUI::FrameWindow* frame() const { return frameWindow_; }
    RbrMultiColumnList* list() const { return list_; }

    // The title mark: 0 saved "=", 1 modified "*", 2 save failed "!".
    int titleState() const { return titleState_; }
    // Fills the list from the manager's rows (one sort at the end); public for the benchmark.
    void fillList();
    void highlight();
    void onCarPosition(float raw);

private:
    PaceNoteListWindow();
    ~PaceNoteListWindow();
    void buildTree();
    void buildMenus();
    void buildList();
    CEGUI::Window* addMenu(const char* key, const char* name);
    void addToggle(CEGUI::Window* popup, const char* key, std::function<bool()> get, std::function<void(bool)> set);
    void fillFileBox(CEGUI::Combobox* box, uint32_t kind);
    void subscribe();

    void addRow(int key);
    void updateRowTexts(unsigned row);
    void setShowStandardCall(bool value);
    void updateTitle();
    void updateButtons();
    void resetLocationColours();
    void updateSpinnerRange();
    int selectedKey() const;

    bool onRowsChanged(const CEGUI::EventArgs& args);
    bool onRowChanged(const CEGUI::EventArgs& args);
    bool onManagerMode(const CEGUI::EventArgs& args);
    bool onActiveChanged(const CEGUI::EventArgs& args);
    bool onPaceNotesFileChanged(const CEGUI::EventArgs& args);
    bool onSelectionChanged(const CEGUI::EventArgs& args);
    bool onFileChosen(const CEGUI::EventArgs& args);
    bool onButton(const CEGUI::EventArgs& args);
    bool onFileMenu(const CEGUI::EventArgs& args);
    bool onPositionSpinnerChanged(const CEGUI::EventArgs& args);
    bool onClose(const CEGUI::EventArgs& args);
    void onGameMode(int32_t newMode);

    CEGUI::FrameWindow* frameWindow_ = nullptr;
    CEGUI::Window* addButton_ = nullptr;
    CEGUI::Window* deleteButton_ = nullptr;
    RbrSpinner* positionSpinner_ = nullptr;
    RbrMultiColumnList* list_ = nullptr;
    CEGUI::Window* menuBar_ = nullptr;
    CEGUI::Window* saveItem_ = nullptr;
    CEGUI::Window* jumpButton_ = nullptr;
    CEGUI::Window* fileMenu_ = nullptr;
    CEGUI::Window* clientWindow_ = nullptr;
    CEGUI::Window* carPositionPanel_ = nullptr;
    float carPosition_ = 0;
    int titleState_ = 0;
    std::vector<std::unique_ptr<MenuToggle>> toggles_;
    CEGUI::Window* saveAsBtbItem_ = nullptr;
    CEGUI::Window* exportToTsvItem_ = nullptr;
    CEGUI::Window* toggleReplayButton_ = nullptr;
    CEGUI::Window* extrasMenu_ = nullptr;
    uint32_t highlightInterval_ = 500;
    uint32_t lastHighlightTick_;
    HostListenerNode modeListener_;
    CEGUI::Combobox* pacenotesFileBox_ = nullptr;
    CEGUI::Combobox* rangesFileBox_ = nullptr;
    bool showStandardCall_ = true;
    CEGUI::Window* readFromBtbItem_ = nullptr;
    CEGUI::Window* removeAllItem_ = nullptr;
    HostListenerNode positionListener_;
    bool noWrongWay_;
    // The list's cells by row key; the list does not own them.
    std::map<int, std::array<std::unique_ptr<PaceNoteListItem>, 3>> items_;
};

}  // namespace rbr::ui::cegui
