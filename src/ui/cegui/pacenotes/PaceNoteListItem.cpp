/*
 * A pace-note list cell that draws its text and colour from a shared row for its own column. It
 * carries the row key as its ID, so the list's selection maps back to the note. The location
 * column orders cells by numeric location, and every other column orders them by text.
 */
#include "ui/cegui/pacenotes/PaceNoteListItem.h"

#include "editor/ListColours.h"
#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {


PaceNoteListItem::PaceNoteListItem(int kind, pacenotes::PaceNoteRowPtr row)
    : CEGUI::ListboxTextItem(""), kind_(kind), row_(std::move(row)) {
    setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
    // A dark brush on which every text colour of the list still reads.
    setSelectionColours(CEGUI::Colour(pacenotes::colours::kSelection));
    // Ownership stays with PaceNoteListRows' items_ map, so the list must not free the cell.
    setAutoDeleted(false);
    // The row key, which selectedKey() reads back from whichever cell is selected.
    setID(static_cast<CEGUI::uint>(row_->key()));
    refresh();
}

bool PaceNoteListItem::operator<(const CEGUI::ListboxItem& rhs) const {
    if (kind_ == pacenotes::PaceNoteRow::LocationColumn) {
        if (const auto* other = dynamic_cast<const PaceNoteListItem*>(&rhs))
            return other != this && row_->record.location < other->row_->record.location;
    }
    return CEGUI::ListboxTextItem::operator<(rhs);
}

void PaceNoteListItem::refresh() {
    const std::string& text = row_->text(static_cast<pacenotes::PaceNoteRow::Column>(kind_));
    setText(utf8(text));
    setTextColours(CEGUI::Colour(row_->textColour()));
}

}  // namespace rbr::ui::cegui
