#pragma once
// The list window's car-position panel ("pnlCarPosition"): the car's location in a spinner that
// follows the position reports, the jump that puts the car at the spinner's location (enabled only
// where the host can move the car there) and the replay pause button.
#include <CEGUI/ForwardRefs.h>

#include <functional>

#include "ui/cegui/pacenotes/PaceNoteListReplayPause.h"

namespace rbr::ui::cegui {

class RbrSpinner;

class PaceNoteListCarPosition {
public:
    // beforeJump runs before each jump (the highlight is cleared and follows the car to its new place).
    explicit PaceNoteListCarPosition(std::function<void()> beforeJump) : beforeJump_(std::move(beforeJump)) {}

    void build(CEGUI::Window* parent);
    void subscribe();
    void listen(abi::HostImage& image) { replayPause_.listen(image); }

    void setEnabled(bool enabled);
    // The spinner's range: the stage's length.
    void updateRange();
    // The car's location in metres, shown unless the spinner already says it.
    void showLocation(float location);

private:
    bool onJump(const CEGUI::EventArgs& args);
    bool onSpinnerChanged(const CEGUI::EventArgs& args);

    std::function<void()> beforeJump_;
    CEGUI::Window* panel_ = nullptr;
    CEGUI::Window* jumpButton_ = nullptr;
    RbrSpinner* spinner_ = nullptr;
    PaceNoteListReplayPause replayPause_;
};

}  // namespace rbr::ui::cegui
