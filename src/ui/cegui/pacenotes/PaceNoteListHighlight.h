#pragma once
// The note ahead of the car in the list window: at the host's position reports the first note at or
// beyond the car is drawn green (every other location white) and scrolled into view, at most every
// half second while the editor is active. The same reports clear the host's wrong-way warning when
// the "NoWrongWay" setting is on.
#include <cstdint>
#include <functional>

#include "core/host/HostListener.h"

namespace rbr::ui::cegui {

class PaceNoteListRows;

class PaceNoteListHighlight {
public:
    // Reads the "NoWrongWay" setting.
    explicit PaceNoteListHighlight(PaceNoteListRows& rows);
    PaceNoteListHighlight(const PaceNoteListHighlight&) = delete;
    PaceNoteListHighlight& operator=(const PaceNoteListHighlight&) = delete;

    // Links the position listener into the host's list.
    void listen();
    // Told the car's location in metres whenever it moved by more than a tenth of a metre.
    void onCarMoved(std::function<void(float)> moved) { moved_ = std::move(moved); }

    // One position report, raw as the host gives it.
    void onCarPosition(float raw);
    // Green for the note ahead of the last reported location, white for the others, and that note
    // scrolled into view.
    void highlight();
    // The colours alone, after the cells were shown anew from their rows; the row of the note ahead,
    // or -1 for an empty list.
    int recolour();
    // White for every location.
    void resetColours();

    bool noWrongWay() const { return noWrongWay_; }
    // Stores the setting only when the value changes.
    void setNoWrongWay(bool on);

private:
    PaceNoteListRows& rows_;
    std::function<void(float)> moved_;
    float carLocation_ = 0;
    uint32_t highlightInterval_ = 500;
    uint32_t lastHighlightTick_;
    HostListenerNode positionListener_;
    bool noWrongWay_;
};

}  // namespace rbr::ui::cegui
