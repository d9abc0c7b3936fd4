#pragma once
// The recce's panel at the top centre of the screen: "RECCE", the car's location, the note being
// written and the last three notes written. It never takes the mouse or the keyboard focus.
#include <array>
#include <cstdint>
#include <string>

namespace CEGUI {
class Window;
}

namespace rbr::ui::cegui {

class ReccePanel {
public:
    // Built under the GUI's root window on first use.
    static ReccePanel& getInstance();
    explicit ReccePanel(CEGUI::Window* parent);
    ReccePanel(const ReccePanel&) = delete;
    ReccePanel& operator=(const ReccePanel&) = delete;

    // Once a frame: shown while recce mode is on; texts are set only when what they show changed.
    void update();
    // The same for a given state: revision counts the recce's changes, location is the car's.
    void show(bool on, uint64_t revision, float location);

    CEGUI::Window* window() const { return frame_; }

private:
    void showNotes();
    void showLocation(float location);

    CEGUI::Window* frame_;
    CEGUI::Window* location_;
    CEGUI::Window* pending_;
    std::array<CEGUI::Window*, 3> last_{};
    uint64_t revision_ = ~uint64_t(0);
    long tenths_ = -1;  // the location shown, in tenths of a metre
};

// The texts of the panel, from the language strings.
namespace recce_text {
std::string pendingNote();
std::string writtenNote(size_t fromLast);  // 0: the last note written; empty when there is none
}  // namespace recce_text

}  // namespace rbr::ui::cegui
