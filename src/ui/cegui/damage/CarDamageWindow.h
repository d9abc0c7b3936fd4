#pragma once
// The "CarDamage" window: the damaged parts of the player's car with severity and details, sorted by
// severity (worst first) until the user clicks another column. A view of the damage model.

namespace CEGUI {
class FrameWindow;
class MultiColumnList;
class EventArgs;
}  // namespace CEGUI

namespace rbr::ui::cegui {

class CarDamageWindow {
public:
    // Built by the GUI's bootstrap; needs the running GUI. Creates the damage model if needed.
    static CarDamageWindow& getInstance();

    void refreshDamageList();

    CEGUI::FrameWindow* frame() const { return frame_; }
    CEGUI::MultiColumnList* list() const { return list_; }

private:
    CarDamageWindow();
    bool onActiveChanged(const CEGUI::EventArgs& args);
    bool onDamageChanged(const CEGUI::EventArgs& args);
    bool onModeChanged(const CEGUI::EventArgs& args);
    bool onClose(const CEGUI::EventArgs& args);

    CEGUI::FrameWindow* frame_;
    CEGUI::MultiColumnList* list_;
};

}  // namespace rbr::ui::cegui
