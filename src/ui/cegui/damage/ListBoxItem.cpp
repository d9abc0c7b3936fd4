/*
 * Cells of the damage list, each tied to one part id and one column. The text is set once from the
 * damage model. Sorting compares names and details by asking the model again, and severity by the
 * stored value. Both operators go through less with the operands swapped.
 */
#include "ui/cegui/damage/ListBoxItem.h"

#include "core/LogLine.h"
#include "repair/DamagedObjectManager.h"
#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui::repair {

namespace {

using rbr::repair::DamagedObjectManager;

}  // namespace

ListBoxItem::ListBoxItem(int physicsId, int columnId)
    : CEGUI::ListboxTextItem("", 0, nullptr, false, true),
      physicsId_(physicsId),
      columnId_(columnId),
      severity_(DamagedObjectManager::getInstance().severityOf(physicsId)) {
    setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
    const DamagedObjectManager& model = DamagedObjectManager::getInstance();
    switch (columnId_) {
        case 0: setText(utf8(model.partName(physicsId_))); break;
        case 1: setText(utf8(model.severityName(severity_))); break;
        case 2: setText(utf8(model.detailsText(physicsId_))); break;
        default: break;
    }
}

bool ListBoxItem::less(const ListBoxItem& a, const ListBoxItem& b, const char* function) const {
    const DamagedObjectManager& model = DamagedObjectManager::getInstance();
    bool result = false;
    // Two cells of the same part compare false both ways, so they count as equal.
    if (&a != &b && a.physicsId_ != b.physicsId_) {
        switch (a.columnId_) {
            case 0: result = model.partName(a.physicsId_) < model.partName(b.physicsId_); break;
            case 1: result = a.severity_ < b.severity_; break;
            default: result = model.detailsText(a.physicsId_) < model.detailsText(b.physicsId_); break;
        }
    }
    // The message is only built when the log line is enabled.
    LogLine line;
    if (line.enabled) {
        line << function << " - columnId_ = " << columnId_ << "  physicsId_ = " << physicsId_ << ' '
             << model.partName(physicsId_) << "  other.physicsId_ = " << (&a == this ? b : a).physicsId_ << ' '
             << model.partName((&a == this ? b : a).physicsId_) << "  severity = " << severity_
             << "  other.severity_ = " << (&a == this ? b : a).severity_ << " yields " << result;
        line.commit();
    }
    return result;
}

bool ListBoxItem::operator<(const CEGUI::ListboxItem& other) const {
    const auto* cell = dynamic_cast<const ListBoxItem*>(&other);
    // Any other kind of ListboxItem gives false here and in operator>, so it sorts as equal to
    // every cell.
    return cell && less(*this, *cell, "rbr::ui::cegui::repair::ListBoxItem::operator<");
}

bool ListBoxItem::operator>(const CEGUI::ListboxItem& other) const {
    const auto* cell = dynamic_cast<const ListBoxItem*>(&other);
    return cell && less(*cell, *this, "rbr::ui::cegui::repair::ListBoxItem::operator>()");
}

}  // namespace rbr::ui::cegui::repair
