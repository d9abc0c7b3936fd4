// The camera editor's handlers: the camera model's events, the host's camera switches and position
// reports, and the user's choices and saves.
#include <CEGUI/CEGUI.h>

#include "camera/CameraManager.h"
#include "camera/DashPositions.h"
#include "core/MessageReporter.h"
#include "core/Settings.h"
#include "core/host/Host.h"
#include "platform/Clock.h"
#include "ui/cegui/camera/CameraEditorWindow.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/PropertyControllers.h"
#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui {

namespace {

using rbr::config::camera::CamConfigPtr;
using rbr::config::camera::CameraManager;

// A camera list entry standing for one configuration of the library.
class ConfigListItem : public CEGUI::ListboxTextItem {
public:
    // Holds the configuration itself, so a chosen entry leads straight back to its object without
    // a lookup by name.
    ConfigListItem(const CEGUI::String& text, CamConfigPtr config)
        : CEGUI::ListboxTextItem(text), config(std::move(config)) {
        setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
    }
    CamConfigPtr config;
};

// Null when nothing is selected. The dynamic_cast checks the item's type instead of assuming every
// item is a ConfigListItem.
CamConfigPtr selectedConfig(CEGUI::Combobox& list) {
    auto* item = dynamic_cast<ConfigListItem*>(list.getSelectedItem());
    return item ? item->config : nullptr;
}

// The read-only box shows the selected item's text, as if the user had picked it.
void showSelection(CEGUI::Combobox& box) {
    CEGUI::ListboxItem* item = box.getSelectedItem();
    box.setText(item ? item->getText() : CEGUI::String());
}

// One line per file problem, then the car problem if there is one. An empty result means nothing
// to report, and showProblems treats it that way.
std::string problemText(const CameraManager& cameras) {
    std::string text;
    for (const std::string& problem : cameras.fileProblems()) text += problem + "\n";
    if (!cameras.carProblem().empty()) text += cameras.carProblem() + "\n";
    return text;
}

void report(const char* titleKey, const char* textKey) {
    rbr::messageReporter().show(mainText(titleKey), mainText(textKey));
}

}  // namespace

// The lists are refilled before updateViews, so the controllers and showSelection see the new
// items rather than the old ones.
void CameraEditorWindow::refresh() {
    fillReplaySpeeds();
    fillCameraList();
    updateViews();
}

void CameraEditorWindow::fillReplaySpeeds() {
    replaySpeeds_->resetList();
    for (float speed : ReplaySpeedsSetting().read()) {
        auto* item = new ValueListItem(ini::formatFloat(speed).c_str(), speed);
        item->setSelectionBrushImage("TaharezLook/MultiListSelectionBrush");
        replaySpeeds_->addItem(item);
    }
}

void CameraEditorWindow::fillCameraList() {
    // While updating_ is set, onCurrentChanged and onCameraSwitch return at once, so an event
    // during the rebuild cannot act on a half-filled list.
    updating_ = true;
    cameraList_->resetList();
    std::vector<CamConfigPtr> configs;
    CameraManager::getInstance().listConfigs(configs);
    for (const CamConfigPtr& config : configs)
        cameraList_->addItem(new ConfigListItem(utf8(rbr::config::camera::configDisplayName(config->section)), config));
    selectCurrentConfig();
    updating_ = false;
}

// Matches on the same object, not equal contents. With no current configuration, every item ends
// up deselected.
void CameraEditorWindow::selectCurrentConfig() {
    const CamConfigPtr current = CameraManager::getInstance().currentConfig();
    for (size_t i = 0; i < cameraList_->getItemCount(); ++i) {
        auto* item = static_cast<ConfigListItem*>(cameraList_->getListboxItemFromIndex(i));
        cameraList_->setItemSelectState(i, current && item->config == current);
    }
    // The box is read-only, so its text is set here from the selection, or cleared when none
    // matched.
    showSelection(*cameraList_);
    updateViews();
}

void CameraEditorWindow::updateViews() {
    for (const auto& controller : controllers_) controller->updateView();
    showSelection(*replaySpeeds_);
}

// Only an interior camera can be edited, and the frame is shown only while the camera model is
// active.
void CameraEditorWindow::enableCameraPage(int32_t camera) {
    cameraPage_->setEnabled(rbr::config::camera::isInteriorCamera(camera));
    frame_->setVisible(CameraManager::getInstance().isActive());
}

bool CameraEditorWindow::onActiveChanged(const CEGUI::EventArgs&) {
    CameraManager& cameras = CameraManager::getInstance();
    // A refresh happens only on activation. Problems are reported after enableCameraPage has made
    // the frame visible.
    if (cameras.isActive()) refresh();
    enableCameraPage(currentCamera());
    if (cameras.isActive()) showProblems();
    return true;
}

// Each set of problems is said once, when the window is open to show it.
void CameraEditorWindow::showProblems() {
    const std::string text = problemText(CameraManager::getInstance());
    // The same text as last time is not reported again. An empty text also resets shownProblems_,
    // so problems that come back are shown once more.
    if (text == shownProblems_) return;
    shownProblems_ = text;
    if (!text.empty()) rbr::messageReporter().show(mainText("CameraProblems"), text);
}

bool CameraEditorWindow::onCurrentChanged(const CEGUI::EventArgs&) {
    if (updating_) return true;
    updating_ = true;
    selectCurrentConfig();
    updating_ = false;
    if (CameraManager::getInstance().isActive()) showProblems();
    return true;
}

bool CameraEditorWindow::onCameraChosen(const CEGUI::EventArgs&) {
    // Runs when the user accepts a list choice. With nothing selected it changes nothing.
    if (CamConfigPtr config = selectedConfig(*cameraList_)) CameraManager::getInstance().useForCurrentCamera(config);
    return true;
}

void CameraEditorWindow::onCameraSwitch(const void* argument) {
    // The argument is the host's camera-switch record, and a null one is ignored.
    if (updating_ || !argument) return;
    updating_ = true;
    const auto camera = int32_t(static_cast<const abi::HostCameraSwitch*>(argument)->camera);
    enableCameraPage(camera);
    // The frame's title becomes the name of the camera type just switched to.
    frame_->setText(utf8(rbr::config::camera::cameraTypeName(camera)));
    updating_ = false;
}

void CameraEditorWindow::onLiveUpdate() {
    // Position reports arrive per host frame. The live views refresh only when liveUpdate_ says
    // the interval is due by the tick count.
    if (!liveUpdate_.due(platform::tickCount())) return;
    for (const auto& controller : liveControllers_) controller->updateView();
}

bool CameraEditorWindow::onSaveCamera(const CEGUI::EventArgs&) {
    const CamConfigPtr config = selectedConfig(*cameraList_);
    if (!config) return true;
    // The result of writing the selected configuration picks which message the user sees.
    report("SaveCamera", config->write() ? "SaveCameraSucceeded" : "SaveCameraFailed");
    return true;
}

bool CameraEditorWindow::onSaveDash(const CEGUI::EventArgs&) {
    report("SaveDash", rbr::config::camera::saveDashPositions() ? "SaveDashSucceeded" : "SaveDashFailed");
    return true;
}

bool CameraEditorWindow::onClose(const CEGUI::EventArgs&) {
    PaceNoteUiManager& manager = PaceNoteUiManager::getInstance();
    manager.saveWindowRect(frame_);
    // Clearing the bit raises the manager's mode-changed event, and mirrorCameraMode then
    // deactivates the camera model.
    manager.disableModes(ModeCameraEditor);
    return true;
}

}  // namespace rbr::ui::cegui
