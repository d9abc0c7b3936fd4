/*
 * Rebuilds the damage list from a set of part ids and keeps the scroll position across the
 * rebuild.
 */
#include "ui/cegui/damage/DamageRows.h"

#include <CEGUI/widgets/MultiColumnList.h>
#include <CEGUI/widgets/Scrollbar.h>

#include "ui/cegui/widgets/RbrMultiColumnList.h"
#include "ui/cegui/damage/ListBoxItem.h"

namespace rbr::ui::cegui::repair {

void fillDamageRows(CEGUI::MultiColumnList& list, const std::set<int>& parts) {
    CEGUI::Scrollbar* scroll = list.getVertScrollbar();
    const float position = scroll->getScrollPosition();
    {
        BulkUpdate bulk(&list);
        list.resetList();
        const CEGUI::ListHeaderSegment::SortDirection direction = list.getSortDirection();
        list.setSortDirection(CEGUI::ListHeaderSegment::None);
        for (int id : parts) {
            // Each row starts with the severity cell in column 1, and the name and details cells
            // join it by row index.
            const unsigned row = list.addRow(new ListBoxItem(id, 1), 1);
            list.setItem(new ListBoxItem(id, 0), 0, row);
            list.setItem(new ListBoxItem(id, 2), 2, row);
        }
        list.setSortDirection(direction);
    }
    // This is restored after the bulk update has ended, once the list holds its new rows.
    scroll->setScrollPosition(position);
}

}  // namespace rbr::ui::cegui::repair
