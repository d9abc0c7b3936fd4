/*
 * Builds and drives the list window's car-position panel: a jump button, a location spinner and
 * the replay pause control laid out in one row. Host position reports reach the spinner through
 * showLocation. Each spinner change decides whether jumping is possible, and the jump runs the
 * beforeJump callback before asking the pace-note manager to move the car. build must run before
 * subscribe, because subscribe attaches handlers to the widgets that build creates.
 */
#include "ui/cegui/pacenotes/PaceNoteListCarPosition.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

#include "core/GameMode.h"
#include "core/host/Host.h"
#include "core/host/HostOptions.h"
#include "editor/PaceNoteManager.h"
#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/RbrSpinner.h"
#include "ui/cegui/widgets/WindowBuilding.h"

namespace rbr::ui::cegui {

void PaceNoteListCarPosition::build(CEGUI::Window* parent) {
    panel_ = createChild("DefaultWindow", "pnlCarPosition", parent);
    // The panel starts 5 px from the left and 25 px from the top and is 25 px high.
    panel_->setArea(CEGUI::URect(CEGUI::UDim(0, 5), CEGUI::UDim(0, 25), CEGUI::UDim(1, 5), CEGUI::UDim(0, 50)));
    jumpButton_ = createChild("TaharezLook/Button", "btnJump", panel_);
    placeAt(jumpButton_, 0, 0, 125, 25);
    jumpButton_->setText(utf8(mainText("CarPosition") + ":"));
    // The button starts disabled and only a spinner change can enable it.
    jumpButton_->disable();
    spinner_ = createChild<RbrSpinner>("TaharezLook/Spinner", "spnCarPosition", panel_);
    placeAt(spinner_, 130, 0, 100, 25);
    spinner_->setMinimumValue(0);
    spinner_->setSteps(1, 1, 10, 100);
    // The replay pause control sits at x = 240, to the right of the spinner, which ends at 230.
    replayPause_.build(panel_, 240);
}

void PaceNoteListCarPosition::subscribe() {
    using P = PaceNoteListCarPosition;
    jumpButton_->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&P::onJump, this));
    replayPause_.subscribe();
    spinner_->subscribeEvent(CEGUI::Spinner::EventValueChanged, CEGUI::Event::Subscriber(&P::onSpinnerChanged, this));
}

void PaceNoteListCarPosition::setEnabled(bool enabled) { panel_->setEnabled(enabled); }

void PaceNoteListCarPosition::updateRange() {
    const float length = stageLength();
    // The top of the range stays 0.1 m short of a positive length, so 5000 m gives 4999.9. A zero
    // or negative length passes through unchanged.
    const float maximum = length > 0 ? length - 0.1f : length;
    setLocationRange(*spinner_, maximum);
}

void PaceNoteListCarPosition::showLocation(float location) {
    // The 0.1 m tolerance leaves the spinner alone while the report matches what it already shows.
    if (std::fabs(location - spinner_->getCurrentValue()) > 0.1) spinner_->setValue(location);
}

bool PaceNoteListCarPosition::onJump(const CEGUI::EventArgs&) {
    const int32_t mode = gameMode();
    // Jumps are ignored outside driving and replay.
    if (mode != gamemode::Driving && mode != gamemode::Replay) return true;
    beforeJump_();
    pacenotes::PaceNoteManager::getInstance().jumpTo(static_cast<float>(spinner_->getCurrentValue()));
    return true;
}

// The jump is offered where the car is somewhere else, moving, and (while driving) in a state the
// host can move it from.
bool PaceNoteListCarPosition::onSpinnerChanged(const CEGUI::EventArgs&) {
    bool ok = false;
    if (std::optional<float> raw = carRawPosition()) {
        const float d = stageLocation(currentStage(), *raw);
        // The spinner must be at least 1 m away from the car's stage location, and the car's
        // motion value must be positive.
        if (std::fabs(d - spinner_->getCurrentValue()) >= 1.0) ok = carMotion() > 0;
    }
    if (gameMode() == gamemode::Driving) ok = ok && canRepositionCar() && (carState() == 0 || carState() == 4);
    // setEnabled is only called when the button's state actually has to change.
    if (jumpButton_->isDisabled() == ok) jumpButton_->setEnabled(ok);
    return true;
}

}  // namespace rbr::ui::cegui
