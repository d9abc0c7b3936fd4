#pragma once
// The library's multi-column list re-measures every item on each added row or cell, so filling it is
// quadratic. This one holds the contents-changed work back during a bulk update and does it once at
// its end. Registered over the library's base list type, like the spinner.
#include <CEGUI/widgets/MultiColumnList.h>

namespace rbr::ui::cegui {

class RbrMultiColumnList : public CEGUI::MultiColumnList {
public:
    static const CEGUI::String WidgetTypeName;  // "RbrMultiColumnList"

    RbrMultiColumnList(const CEGUI::String& type, const CEGUI::String& name);
    static void registerType();

    void beginBulkUpdate() { ++bulk_; }
    void endBulkUpdate();

protected:
    void onListContentsChanged(CEGUI::WindowEventArgs& e) override;

private:
    int bulk_ = 0;
    bool pending_ = false;
};

// Opens a bulk update for its lifetime; a list of another type is filled as it is.
class BulkUpdate {
public:
    explicit BulkUpdate(RbrMultiColumnList& list) : list_(&list) { list_->beginBulkUpdate(); }
    explicit BulkUpdate(CEGUI::MultiColumnList* list) : list_(dynamic_cast<RbrMultiColumnList*>(list)) {
        if (list_) list_->beginBulkUpdate();
    }
    ~BulkUpdate() {
        if (list_) list_->endBulkUpdate();
    }
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

private:
    RbrMultiColumnList* list_;
};

}  // namespace rbr::ui::cegui
