#pragma once
// Fills the car damage list with one row per part: cells (id, 1), (id, 0), (id, 2). Sorting is off and
// the list's geometry waits while the rows go in, so a fill sorts once and measures once; the sort
// column and direction and the scroll position stay what they were.
#include <set>

namespace CEGUI {
class MultiColumnList;
}

namespace rbr::ui::cegui::repair {

void fillDamageRows(CEGUI::MultiColumnList& list, const std::set<int>& parts);

}  // namespace rbr::ui::cegui::repair
