#pragma once
// The library's multi-column list re-measures every item after each added row or cell, so filling n
// rows costs n² measurements. This list (the "CEGUI/MultiColumnList" type once registered) defers that
// to one update at the end of a bulk update.
#include <CEGUI/widgets/MultiColumnList.h>

namespace rbr::ui::cegui {

class BulkMultiColumnList : public CEGUI::MultiColumnList {
public:
    static const CEGUI::String WidgetTypeName;  // "KorvaneMultiColumnList"
    BulkMultiColumnList(const CEGUI::String& type, const CEGUI::String& name);
    static void registerType();

    void beginBulkUpdate() { ++bulk_; }
    // Runs the deferred update when the outermost bulk update ends.
    void endBulkUpdate();

protected:
    void onListContentsChanged(CEGUI::WindowEventArgs& e) override;

private:
    int bulk_ = 0;
    bool pending_ = false;
};

// Begins a bulk update of the list and ends it when leaving the scope.
class BulkUpdate {
public:
    explicit BulkUpdate(CEGUI::MultiColumnList* list) : list_(dynamic_cast<BulkMultiColumnList*>(list)) {
        if (list_) list_->beginBulkUpdate();
    }
    ~BulkUpdate() {
        if (list_) list_->endBulkUpdate();
    }
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

private:
    BulkMultiColumnList* list_;
};

}  // namespace rbr::ui::cegui
