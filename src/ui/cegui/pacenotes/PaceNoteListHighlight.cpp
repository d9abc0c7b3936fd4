/*
 * Follows the car along the stage in the pace-note list. Position reports reach onCarPosition()
 * through the listener that listen() links into the host. Each report becomes a stage location; a
 * move of more than 0.1 is passed to the moved_ callback and, at most every highlightInterval_
 * ticks while the manager is active, triggers a recolour and a scroll. recolour() relies on
 * PaceNoteListRows keeping the list sorted by location, descending. Every report, moved or not,
 * also clears the wrong-way warning while noWrongWay_ is on.
 */
#include "ui/cegui/pacenotes/PaceNoteListHighlight.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

#include "core/Settings.h"
#include "core/host/Host.h"
#include "core/host/CarState.h"
#include "editor/ListColours.h"
#include "editor/PaceNoteManager.h"
#include "platform/Clock.h"
#include "ui/cegui/pacenotes/PaceNoteListItem.h"
#include "ui/cegui/pacenotes/PaceNoteListRows.h"
#include "ui/cegui/widgets/RbrMultiColumnList.h"

namespace rbr::ui::cegui {

namespace {

const CEGUI::Colour kGreen(pacenotes::colours::kAheadText);
const CEGUI::Colour kWhite(pacenotes::colours::kLocationText);

// Compares only the top-left corner colour and returns whether anything changed, so callers call
// handleUpdatedItemData only when needed; a null cell counts as unchanged.
bool setLocationColour(CEGUI::ListboxTextItem* item, const CEGUI::Colour& colour) {
    if (!item || item->getTextColours().d_top_left == colour) return false;
    item->setTextColours(colour);
    return true;
}

}  // namespace

PaceNoteListHighlight::PaceNoteListHighlight(PaceNoteListRows& rows)
    : rows_(rows),
      lastHighlightTick_(platform::tickCount()),
      positionListener_([this](void* argument) {
          // The argument points at the raw position float; a null report is ignored.
          if (argument) onCarPosition(*static_cast<const float*>(argument));
      }),
      noWrongWay_(NoWrongWaySetting().read()) {}

void PaceNoteListHighlight::listen() { addListener(HostValue::PositionList, positionListener_); }

void PaceNoteListHighlight::onCarPosition(float raw) {
    const float c = stageLocation(currentStage(), raw);
    // Changes of 0.1 or less skip the callback and the highlight but still reach the wrong-way
    // step below.
    if (std::fabs(c - carLocation_) > 0.1f) {
        if (moved_) moved_(c);
        carLocation_ = c;
        const uint32_t now = platform::tickCount();
        // Unsigned subtraction survives the tick counter wrapping: last = 4294967000 and now = 200
        // give 496, which is not yet over 500.
        if (pacenotes::PaceNoteManager::getInstance().active() && now - lastHighlightTick_ > highlightInterval_) {
            lastHighlightTick_ = now;
            highlight();
        }
    }
    if (noWrongWay_) clearWrongWay();
}

void PaceNoteListHighlight::highlight() {
    const int target = recolour();
    if (target < 0) return;
    RbrMultiColumnList* list = rows_.list();
    const unsigned count = list->getRowCount();
    CEGUI::Scrollbar* bar = list->getVertScrollbar();
    const float document = bar->getDocumentSize();
    // Worked example: a document of 1000 over 50 rows gives rowSpan 20; target row 10 with a page
    // of 300 gives 200 - 150 = 50, which centres that row.
    const float rowSpan = document / float(count);
    const float position = document * float(target) / float(count) - bar->getPageSize() / 2;
    // Scrolls only when off by at least one row, so small moves do not make the list jitter.
    if (std::fabs(bar->getScrollPosition() - position) >= rowSpan) bar->setScrollPosition(position);
}

int PaceNoteListHighlight::recolour() {
    RbrMultiColumnList* list = rows_.list();
    const unsigned count = list->getRowCount();
    if (count == 0) return -1;
    try {
        bool changed = false;
        unsigned target = 0;
        bool found = false;
        // Visits rows count-1 down to 0. Because the list is sorted descending, this walks from
        // the smallest location upward, so the first match is the nearest note at or beyond the
        // car.
        for (unsigned row = count; row-- > 0;) {
            PaceNoteListItem* item = rows_.cell(row, 0);
            if (!item) continue;
            // Only the first match turns green; every other location cell, including later
            // matches, is set white.
            if (!found && item->row()->record.location >= carLocation_) {
                found = true;
                target = row;
                changed |= setLocationColour(item, kGreen);
            } else {
                changed |= setLocationColour(item, kWhite);
            }
        }
        if (changed) list->handleUpdatedItemData();
        // If no note lies ahead, target stays 0 and the top row is returned.
        return static_cast<int>(target);
    } catch (const CEGUI::UnknownObjectException&) {
        return -1;
    }
}

void PaceNoteListHighlight::resetColours() {
    try {
        bool changed = false;
        // Same downward walk as recolour(), with no green cell.
        for (unsigned row = rows_.count(); row-- > 0;) changed |= setLocationColour(rows_.cell(row, 0), kWhite);
        if (changed) rows_.list()->handleUpdatedItemData();
    } catch (const CEGUI::UnknownObjectException&) {
    }
}

// Skips the settings write when the value is unchanged.
void PaceNoteListHighlight::setNoWrongWay(bool on) {
    if (on == noWrongWay_) return;
    noWrongWay_ = on;
    NoWrongWaySetting().write(on);
}

}  // namespace rbr::ui::cegui
