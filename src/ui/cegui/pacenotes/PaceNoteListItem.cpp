#include "ui/cegui/pacenotes/PaceNoteListItem.h"

#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {

namespace {
constexpr CEGUI::argb_t kSelectionColour = 0xFF8C98B4;  // grey-blue: white locations and blue calls both read on it
}

PaceNoteListItem::PaceNoteListItem(int kind, pacenotes::PaceNoteRowPtr row)
    : CEGUI::ListboxTextItem(""), kind_(kind), row_(std::move(row)) {
    setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
    // The library's default brush is the notes' own blue: the selected call would vanish on it.
    setSelectionColours(CEGUI::Colour(kSelectionColour));
    setAutoDeleted(false);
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
