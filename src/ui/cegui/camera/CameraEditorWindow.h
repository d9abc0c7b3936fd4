#pragma once
// The "CameraEditor" window: the interior camera in use (a configuration of the camera model, edited
// live in the host and saved to its file), the host's two dashboard positions and the replay options.
// Shown while the GUI's camera-editor bit is set.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/host/HostListener.h"
#include "ui/cegui/widgets/LiveUpdateThrottle.h"
#include "ui/cegui/widgets/ViewController.h"

namespace CEGUI {
class Combobox;
class EventArgs;
class FrameWindow;
class TabControl;
class ToggleButton;
class Window;
}  // namespace CEGUI

namespace rbr::ui::cegui {

class RbrSpinner;

class CameraEditorWindow {
public:
    // Built by the GUI's bootstrap; needs the running GUI. Creates the camera model if needed.
    static CameraEditorWindow& getInstance();
    ~CameraEditorWindow();

    // Refills both comboboxes, selects the current configuration and shows every value.
    void refresh();

    CEGUI::FrameWindow* frame() const { return frame_; }

private:
    CameraEditorWindow();
    void buildCameraPage();
    void buildDashPage();
    void buildReplayPage();
    void subscribe();
    void fillCameraList();
    void fillReplaySpeeds();
    void selectCurrentConfig();
    void updateViews();
    void showProblems();

    bool onActiveChanged(const CEGUI::EventArgs& args);
    bool onCurrentChanged(const CEGUI::EventArgs& args);
    bool onCameraChosen(const CEGUI::EventArgs& args);
    bool onSaveCamera(const CEGUI::EventArgs& args);
    bool onSaveDash(const CEGUI::EventArgs& args);
    bool onClose(const CEGUI::EventArgs& args);
    void onCameraSwitch(const void* argument);
    void onLiveUpdate();
    void enableCameraPage(int32_t camera);

    CEGUI::ToggleButton* showExterior_ = nullptr;
    CEGUI::Combobox* cameraList_ = nullptr;
    std::vector<std::unique_ptr<ViewController>> controllers_;
    CEGUI::FrameWindow* frame_ = nullptr;
    HostListenerNode cameraSwitchListener_;
    bool updating_ = false;
    CEGUI::TabControl* tabs_ = nullptr;
    LiveUpdateThrottle liveUpdate_;
    HostListenerNode drivingListener_;
    HostListenerNode replayListener_;
    std::vector<std::unique_ptr<ViewController>> liveControllers_;
    CEGUI::Combobox* replaySpeeds_ = nullptr;
    CEGUI::Window* cameraPage_ = nullptr;
    // The camera model's problems as last shown, so that each is said once.
    std::string shownProblems_;
};

}  // namespace rbr::ui::cegui
