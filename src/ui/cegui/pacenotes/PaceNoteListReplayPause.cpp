/*
 * A pause button for replays. The game-mode listener enables it only while the mode is Replay and
 * restores the replay's motion on each mode report. A click re-checks the mode and toggles the
 * pause of the current replay player, if there is one. build() must come before subscribe() and
 * listen(), since both use button_.
 */
#include "ui/cegui/pacenotes/PaceNoteListReplayPause.h"

#include <CEGUI/CEGUI.h>

#include "core/GameMode.h"
#include "core/ReplayTime.h"
#include "core/host/Host.h"
#include "ui/cegui/widgets/WindowBuilding.h"

namespace rbr::ui::cegui {

PaceNoteListReplayPause::PaceNoteListReplayPause()
    : modeListener_([this](void* argument) {
          // The argument points at the new game mode; a null report is ignored.
          if (argument) onGameMode(*static_cast<const int32_t*>(argument));
      }) {}

void PaceNoteListReplayPause::build(CEGUI::Window* parent, float x) {
    button_ = createChild("TaharezLook/Button", "btnToggleReplay", parent);
    placeAt(button_, x, 0, 25, 25);
    button_->setText("||");
    // Stays disabled until a game-mode report says Replay.
    button_->disable();
}

void PaceNoteListReplayPause::subscribe() {
    button_->subscribeEvent(CEGUI::PushButton::EventClicked,
                            CEGUI::Event::Subscriber(&PaceNoteListReplayPause::onClick, this));
}

void PaceNoteListReplayPause::listen(abi::HostImage& image) { addListener(&image.lists.gameMode, modeListener_); }

bool PaceNoteListReplayPause::onClick(const CEGUI::EventArgs&) {
    // Checks the mode again at click time instead of trusting the button's enabled state.
    if (gameMode() != gamemode::Replay) return true;
    if (abi::HostReplay* replay = replayPlayer()) toggleReplayPause(*replay);
    return true;
}

void PaceNoteListReplayPause::onGameMode(int32_t newMode) {
    button_->setEnabled(newMode == gamemode::Replay);
    // Runs on every mode report, not only when leaving a replay, and only if a replay player
    // exists.
    if (abi::HostReplay* replay = replayPlayer()) restoreReplayMotion(*replay);
}

}  // namespace rbr::ui::cegui
