/*
 * Builds the recce panel's frame with six text lines, then on each call to update shows or hides
 * the frame to match recce mode. While the panel is shown, it rewrites only the texts whose source
 * changed. The note lines are rewritten when the session's revision differs from revision_. The
 * location line is rewritten when the location, rounded to tenths of a metre, differs from
 * tenths_.
 */
#include "ui/cegui/recce/ReccePanel.h"

#include <CEGUI/CEGUI.h>

#include <cmath>
#include <cstdio>

#include "editor/recce/RecceSession.h"
#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/WindowBuilding.h"

namespace rbr::ui::cegui {

namespace {

using pacenotes::recce::RecceSession;

constexpr float kWidth = 360, kLine = 20, kMargin = 6;

// Each line is a label kLine pixels tall, in row row below a kMargin top margin, spanning the
// frame's inner width. It passes the mouse through, like the frame.
CEGUI::Window* line(CEGUI::Window* parent, const char* name, int row, const char* align = "LeftAligned") {
    CEGUI::Window* label = createLabel(parent, name, "", kMargin, kMargin + row * kLine, kWidth - 2 * kMargin,
                                       kLine, align);
    label->setMousePassThroughEnabled(true);
    return label;
}

}  // namespace

ReccePanel::ReccePanel(CEGUI::Window* parent) {
    frame_ = CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/StaticText", "Recce");
    frame_->setProperty("FrameEnabled", "true");
    frame_->setProperty("BackgroundEnabled", "true");
    frame_->setText("");
    // Six rows (title, location, note being written and three written notes) plus margins: 2*6 +
    // 6*20 = 132 pixels.
    const float height = 2 * kMargin + 6 * kLine;
    // Centred across the parent: half-way minus half the width (180 pixels), 4 pixels from the
    // top.
    placeAt(frame_, CEGUI::UDim(0.5f, -kWidth / 2), CEGUI::UDim(0, 4), CEGUI::UDim(0, kWidth), CEGUI::UDim(0, height));
    // A view only: clicks go to what lies below, and it never becomes the active window.
    frame_->setMousePassThroughEnabled(true);
    frame_->setAlwaysOnTop(true);
    frame_->setWantsMultiClickEvents(false);
    frame_->hide();
    parent->addChild(frame_);
    line(frame_, "Title", 0, "HorzCentred")->setText(utf8(mainText("RecceTitle")));
    location_ = line(frame_, "Location", 1);
    pending_ = line(frame_, "Note", 2);
    for (size_t i = 0; i < last_.size(); ++i) {
        const std::string name = "Last" + std::to_string(i + 1);
        last_[i] = line(frame_, name.c_str(), int(3 + i));
    }
}

void ReccePanel::update() {
    RecceSession& session = RecceSession::getInstance();
    const bool on = session.on();
    // The car's location is read only while recce mode is on. When it is off, 0 is passed and
    // ignored, because show returns after hiding.
    show(on, session.revision(), on ? RecceSession::carLocation() : 0.0f);
}

void ReccePanel::show(bool on, uint64_t revision, float location) {
    // The visibility is set only when it differs from what the frame already has.
    if (on != frame_->isVisible()) frame_->setVisible(on);
    if (!on) return;
    // The notes are rebuilt only when the session reports a revision other than the one last
    // drawn.
    if (revision != revision_) {
        revision_ = revision;
        showNotes();
    }
    showLocation(location);
}

void ReccePanel::showNotes() {
    pending_->setText(utf8(mainText("RecceWriting") + std::string(": ") + recce_text::pendingNote()));
    for (size_t i = 0; i < last_.size(); ++i) last_[i]->setText(utf8(recce_text::writtenNote(i)));
}

// Only a change the panel can show is drawn: the location to a tenth of a metre.
void ReccePanel::showLocation(float location) {
    // For example, 12.34 m gives 123 tenths and the text "12.3 m". A non-finite location shows as
    // 0.0 m.
    const long tenths = std::isfinite(location) ? std::lround(location * 10.0f) : 0;
    if (tenths == tenths_) return;
    tenths_ = tenths;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f m", double(tenths) / 10.0);
    location_->setText(utf8(mainText("RecceLocation") + std::string(": ") + text));
}

}  // namespace rbr::ui::cegui
