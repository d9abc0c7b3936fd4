/*
 * Keeps the damage frame in step with two sources of state: the GUI manager's ModeCarDamage bit
 * and the damage model's active flag. A mode change sets the model active or inactive, the model's
 * active event shows or hides the frame, and its damage event rebuilds the list from the parts the
 * model reports. ModeSwitch lets the model read and set the same bit, so the model and the GUI
 * share one switch. The single instance is built, hidden, on the first getInstance call.
 */
#include "ui/cegui/damage/CarDamageWindow.h"

#include <CEGUI/CEGUI.h>

#include <set>

#include "core/WideText.h"
#include "core/host/Host.h"
#include "repair/DamagedObjectManager.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/damage/DamageRows.h"
#include "ui/cegui/widgets/GuiText.h"
#include "platform/ProcessExit.h"

namespace rbr::ui::cegui {

namespace {

using rbr::repair::DamagedObjectManager;

// The damage window's on/off switch is the GUI's ModeCarDamage bit.
class ModeSwitch : public rbr::repair::ShowCarDamageSwitch {
public:
    // The bit is read anew on each call, so the model sees a change made from either side.
    bool on() const override { return (PaceNoteUiManager::getInstance().modes() & ModeCarDamage) != 0; }
    void set(bool show) override {
        if (show) PaceNoteUiManager::getInstance().enableModes(ModeCarDamage);
        else PaceNoteUiManager::getInstance().disableModes(ModeCarDamage);
    }
};

}  // namespace

CarDamageWindow& CarDamageWindow::getInstance() {
    static CarDamageWindow instance;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return instance;
}

CarDamageWindow::CarDamageWindow() {
    auto& windows = CEGUI::WindowManager::getSingleton();
    PaceNoteUiManager& manager = PaceNoteUiManager::getInstance();
    DamagedObjectManager& model = DamagedObjectManager::getInstance();

    frame_ = static_cast<CEGUI::FrameWindow*>(windows.createWindow("TaharezLook/FrameWindow", "CarDamage"));
    frame_->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 260), CEGUI::UDim(0, 0)));
    frame_->setSize(CEGUI::USize(CEGUI::UDim(0, 440), CEGUI::UDim(0, 150)));  // wide enough for a wheel's details
    frame_->setMaxSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    manager.rootWindow()->addChild(frame_);
    // This comes after the default size and position, so a saved rect replaces them, and the
    // column widths below read the resulting width.
    manager.restoreWindowRect(frame_);
    frame_->setText(utf8(mainText("CarDamage")));
    frame_->hide();
    frame_->subscribeEvent(CEGUI::FrameWindow::EventCloseClicked, CEGUI::Event::Subscriber(&CarDamageWindow::onClose, this));

    list_ = static_cast<CEGUI::MultiColumnList*>(windows.createWindow("TaharezLook/MultiColumnList", "List"));
    list_->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0)));
    list_->setSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    list_->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
    frame_->addChild(list_);
    const float width = frame_->getPixelSize().d_width;
    // The three columns share the list's width inside its frame and beside its vertical scroll bar,
    // so no horizontal one is needed: the details (a wheel's eight values) take what the others leave.
    constexpr float kPart = 140, kDamage = 70, kFrameAndScrollBar = 40;
    list_->addColumn(utf8(utf8FromWide(textLookup("SERV_CARPART"))), 0, CEGUI::UDim(0, kPart));
    list_->addColumn(utf8(utf8FromWide(textLookup("SERV_DAMAGE"))), 1, CEGUI::UDim(0, kDamage));
    // Details take what is left: at the default 440-pixel width that is 440 - 140 - 70 - 40 = 190
    // pixels.
    list_->addColumn(utf8(mainText("Details")), 2, CEGUI::UDim(0, width - kPart - kDamage - kFrameAndScrollBar));
    // Column 1 holds the severity cells, so a descending sort puts the highest severity first.
    list_->setSortColumn(1);
    list_->setSortDirection(CEGUI::ListHeaderSegment::Descending);

    model.subscribeEvent(DamagedObjectManager::EventActiveChanged,
                         CEGUI::Event::Subscriber(&CarDamageWindow::onActiveChanged, this));
    model.subscribeEvent(DamagedObjectManager::EventDamageChanged,
                         CEGUI::Event::Subscriber(&CarDamageWindow::onDamageChanged, this));
    // It is static so that the pointer handed to the model stays valid after the constructor
    // returns.
    static ModeSwitch modeSwitch;
    model.setShowCarDamageSwitch(&modeSwitch);
    manager.subscribeEvent(PaceNoteUiManager::EventModeChanged,
                           CEGUI::Event::Subscriber(&CarDamageWindow::onModeChanged, this));
}

void CarDamageWindow::refreshDamageList() {
    DamagedObjectManager& model = DamagedObjectManager::getInstance();
    std::set<int> parts;
    model.collectShownParts(parts);

    // The set holds each part once, in ascending id order; fillDamageRows then sorts by the list's
    // own sort column.
    repair::fillDamageRows(*list_, parts);
}

bool CarDamageWindow::onActiveChanged(const CEGUI::EventArgs&) {
    // Visibility follows the model's active flag, not the mode bit directly.
    frame_->setVisible(DamagedObjectManager::getInstance().isActive());
    return true;
}

bool CarDamageWindow::onDamageChanged(const CEGUI::EventArgs&) {
    refreshDamageList();
    return true;
}

bool CarDamageWindow::onModeChanged(const CEGUI::EventArgs&) {
    // Every mode change re-derives the model's active flag from the bit, even when a different
    // mode changed.
    DamagedObjectManager::getInstance().setActive((PaceNoteUiManager::getInstance().modes() & ModeCarDamage) != 0);
    return true;
}

bool CarDamageWindow::onClose(const CEGUI::EventArgs&) {
    PaceNoteUiManager& manager = PaceNoteUiManager::getInstance();
    // Saves the user's size and place for restoreWindowRect; the frame is not hidden here, and
    // only the mode bit is cleared.
    manager.saveWindowRect(frame_);
    manager.disableModes(ModeCarDamage);
    return true;
}

}  // namespace rbr::ui::cegui
