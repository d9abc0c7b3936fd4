/*
 * Registers the bulk list as a window type and aliases the library's multi-column list type to it,
 * so lists created under that name become this class. Content-change notifications are held back
 * during a bulk update and replayed once at its end.
 */
#include "ui/cegui/BulkMultiColumnList.h"

#include <CEGUI/WindowFactoryManager.h>

namespace rbr::ui::cegui {

const CEGUI::String BulkMultiColumnList::WidgetTypeName("KorvaneMultiColumnList");

BulkMultiColumnList::BulkMultiColumnList(const CEGUI::String& type, const CEGUI::String& name)
    : CEGUI::MultiColumnList(type, name) {}

void BulkMultiColumnList::registerType() {
    auto& factories = CEGUI::WindowFactoryManager::getSingleton();
    // The factory is added only once, so repeated calls only set the alias again.
    if (!factories.isFactoryPresent(WidgetTypeName))
        CEGUI::WindowFactoryManager::addFactory<CEGUI::TplWindowFactory<BulkMultiColumnList>>();
    factories.addWindowTypeAlias("CEGUI/MultiColumnList", WidgetTypeName);
}

void BulkMultiColumnList::endBulkUpdate() {
    // An unmatched end (bulk_ at 0) does nothing, and nested ends only decrement. Without a
    // held-back change, no update runs.
    if (bulk_ == 0 || --bulk_ > 0 || !pending_) return;
    pending_ = false;
    CEGUI::WindowEventArgs args(this);
    // This calls the base class directly, because bulk_ is already 0 here.
    CEGUI::MultiColumnList::onListContentsChanged(args);
}

void BulkMultiColumnList::onListContentsChanged(CEGUI::WindowEventArgs& e) {
    if (bulk_ > 0) {
        pending_ = true;
        return;
    }
    CEGUI::MultiColumnList::onListContentsChanged(e);
}

}  // namespace rbr::ui::cegui
