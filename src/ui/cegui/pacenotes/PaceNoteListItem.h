#pragma once
// A cell of the pace-note list: a text item that knows its column and its row. The location column
// sorts by the notes' locations as numbers, the others by text. The list does not delete it.
#include <CEGUI/widgets/ListboxTextItem.h>

#include "editor/PaceNoteRow.h"

namespace rbr::ui::cegui {

class PaceNoteListItem : public CEGUI::ListboxTextItem {
public:
    PaceNoteListItem(int kind, pacenotes::PaceNoteRowPtr row);

    bool operator<(const CEGUI::ListboxItem& rhs) const override;
    bool operator>(const CEGUI::ListboxItem& rhs) const override { return rhs < *this; }

    int kind() const { return kind_; }
    const pacenotes::PaceNoteRowPtr& row() const { return row_; }
    // Text and colour from the row's current texts.
    void refresh();

private:
    int kind_;
    pacenotes::PaceNoteRowPtr row_;
};

}  // namespace rbr::ui::cegui
