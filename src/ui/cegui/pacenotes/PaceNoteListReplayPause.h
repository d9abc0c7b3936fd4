#pragma once
// The list window's replay pause button ("||"): enabled in a replay only, where a click pauses or
// resumes it. Every game-mode change restores the replay's own motion.
#include <CEGUI/ForwardRefs.h>

#include <cstdint>

#include "core/host/HostListener.h"

namespace rbr::ui::cegui {

class PaceNoteListReplayPause {
public:
    PaceNoteListReplayPause();
    PaceNoteListReplayPause(const PaceNoteListReplayPause&) = delete;
    PaceNoteListReplayPause& operator=(const PaceNoteListReplayPause&) = delete;

    // Makes the button in parent, disabled, at x.
    void build(CEGUI::Window* parent, float x);
    void subscribe();
    // Links the game-mode listener into the host's list.
    void listen(abi::HostImage& image);

private:
    bool onClick(const CEGUI::EventArgs& args);
    void onGameMode(int32_t newMode);

    CEGUI::Window* button_ = nullptr;
    HostListenerNode modeListener_;
};

}  // namespace rbr::ui::cegui
