#pragma once
// One cell of the car damage list: a part's name, severity or details, compared by its column so
// that the list sorts by any column in either direction.
#include <CEGUI/widgets/ListboxTextItem.h>

namespace rbr::ui::cegui::repair {

class ListBoxItem : public CEGUI::ListboxTextItem {
public:
    // The severity is taken from the damage model once, now.
    ListBoxItem(int physicsId, int columnId);

    bool operator<(const CEGUI::ListboxItem& other) const override;
    bool operator>(const CEGUI::ListboxItem& other) const override;

    int physicsId() const { return physicsId_; }
    int columnId() const { return columnId_; }
    int severity() const { return severity_; }

private:
    // this < other by this cell's column; false for the same part.
    bool less(const ListBoxItem& a, const ListBoxItem& b, const char* function) const;

    int physicsId_;
    int columnId_;
    int severity_;
};

}  // namespace rbr::ui::cegui::repair
