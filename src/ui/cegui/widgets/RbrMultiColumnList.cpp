/*
 * bulk_ counts nested begin and end calls. A contents change that arrives during a bulk update is
 * only noted in pending_, and the outermost end runs the base handler once.
 */
#include "ui/cegui/widgets/RbrMultiColumnList.h"

#include <CEGUI/WindowFactoryManager.h>

namespace rbr::ui::cegui {

const CEGUI::String RbrMultiColumnList::WidgetTypeName("RbrMultiColumnList");

RbrMultiColumnList::RbrMultiColumnList(const CEGUI::String& type, const CEGUI::String& name)
    : CEGUI::MultiColumnList(type, name) {}

void RbrMultiColumnList::registerType() {
    auto& factories = CEGUI::WindowFactoryManager::getSingleton();
    if (!factories.isFactoryPresent(WidgetTypeName))
        CEGUI::WindowFactoryManager::addFactory<CEGUI::TplWindowFactory<RbrMultiColumnList>>();
    factories.addWindowTypeAlias("CEGUI/MultiColumnList", WidgetTypeName);
}

void RbrMultiColumnList::endBulkUpdate() {
    // An end with no matching begin does nothing. After two begins, the first end takes bulk_ from
    // 2 to 1 and returns; the second takes it to 0 and runs the held-back change if one was noted.
    if (bulk_ == 0 || --bulk_ > 0 || !pending_) return;
    pending_ = false;
    CEGUI::WindowEventArgs args(this);
    CEGUI::MultiColumnList::onListContentsChanged(args);
}

void RbrMultiColumnList::onListContentsChanged(CEGUI::WindowEventArgs& e) {
    if (bulk_ > 0) {
        pending_ = true;
        return;
    }
    CEGUI::MultiColumnList::onListContentsChanged(e);
}

}  // namespace rbr::ui::cegui
