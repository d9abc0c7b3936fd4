#pragma once
// The properties of the note being edited: its location, its call picked from one page per category of
// the pace-notes file, its modifiers, sample, standard call and setting values, with Apply, Add and
// Cancel. Every control changes the pace-note manager's record through a controller, which hands the
// manager a changed copy; Apply commits the record.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/cegui/widgets/ViewController.h"

namespace CEGUI {
class Window;
class FrameWindow;
class TabControl;
class ToggleButton;
class EventArgs;
}  // namespace CEGUI

namespace rbr::pacenotes::config {
struct PaceNoteDefinition;
}

namespace rbr::ui::cegui {

class RbrSpinner;
class GridPanel;

class PaceNotePropertiesWindow {
public:
    // Built by the GUI's start, after the list window; needs the running GUI.
    static PaceNotePropertiesWindow& getInstance();

    CEGUI::FrameWindow* frame() const { return frameWindow_; }
    CEGUI::TabControl* tabs() const { return tabControl_; }
    // The pages by category name ("MODIFIER" among them).
    const std::map<std::string, std::shared_ptr<GridPanel>>& pages() const { return tabPages_; }

    // Rebuilds the category pages from the manager's definitions.
    void buildPages();

private:
    enum ControlKind { IdentifierKind, FlagKind };

    PaceNotePropertiesWindow();
    ~PaceNotePropertiesWindow();
    void buildTree();
    void subscribe();
    void buildModifierPage(const std::vector<std::shared_ptr<pacenotes::config::PaceNoteDefinition>>& definitions);
    GridPanel& pageFor(const std::string& name, const pacenotes::config::PaceNoteDefinition& first);
    void addControl(const std::string& page, const pacenotes::config::PaceNoteDefinition& d, int band, ControlKind kind);
    void addValueControl(GridPanel& page, int column, int row, const pacenotes::config::PaceNoteDefinition& d,
                         ControlKind kind, CEGUI::ToggleButton* checkbox);

    void updateLocationRange();
    bool onModeOrActive(const CEGUI::EventArgs& args);
    bool onCurrentChanged(const CEGUI::EventArgs& args);
    bool onPaceNotesFileChanged(const CEGUI::EventArgs& args);
    bool onButton(const CEGUI::EventArgs& args);
    bool onClose(const CEGUI::EventArgs& args);

    CEGUI::FrameWindow* frameWindow_ = nullptr;
    RbrSpinner* locationSpinner_ = nullptr;
    CEGUI::Window* locationButton_ = nullptr;
    CEGUI::TabControl* tabControl_ = nullptr;
    CEGUI::Window* applyButton_ = nullptr;
    CEGUI::Window* cancelButton_ = nullptr;
    CEGUI::ToggleButton* linkCheckbox_ = nullptr;
    CEGUI::Window* clientWindow_ = nullptr;
    std::vector<std::unique_ptr<ViewController>> tabControllers_;
    CEGUI::Window* addButton_ = nullptr;
    std::vector<std::unique_ptr<ViewController>> fixedControllers_;
    std::map<std::string, std::shared_ptr<GridPanel>> tabPages_;
};

}  // namespace rbr::ui::cegui
