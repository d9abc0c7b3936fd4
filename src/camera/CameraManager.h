#pragma once
// The library of camera configurations (built-in presets, the plug-in's camera file, the current
// car's interior cameras) and which one each interior camera uses; writes the chosen configuration
// into the host when the host switches to an interior camera or reloads the car's cameras.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "camera/CamConfigData.h"
#include "core/EventSet.h"
#include "core/host/HostListener.h"

namespace rbr::config::camera {

using CamConfigPtr = std::shared_ptr<CamConfigData>;

// The host's interior cameras (bonnet, second bonnet, internal) are 3, 4 and 5.
inline bool isInteriorCamera(int camera) { return camera >= 3 && camera <= 5; }
// The section names of the host's interior cameras in the car files: 3, 4, 5; empty for other ids.
std::string cameraSectionName(int camera);
// The translated display name of a camera id; empty for 12 and above.
std::string cameraTypeName(int camera);
// The name a configuration (a section of a camera or car file) is shown under: its text in the
// language's "cameras\strings.ini", kept apart from the camera-type texts; else the section itself.
std::string configDisplayName(const std::string& section);
// "Plugins\Korvane\cameras.ini" below the host's folder.
std::string camerasFile();

class CameraManager : public EventSet {
public:
    static constexpr const char* EventNamespace = "CameraManager";
    static constexpr const char* EventCurrentChanged = "EventCurrentChanged";
    static constexpr const char* EventActiveChanged = "EventActiveChanged";

    static CameraManager& getInstance();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    void listConfigs(std::vector<CamConfigPtr>& out) const;
    CamConfigPtr currentConfig() const { return current_; }
    void useForCurrentCamera(const CamConfigPtr& config);
    void applyCurrent();

    bool isActive() const { return active_; }
    // The mirror of the GUI's camera-editor bit, set on every GUI mode change; always fires.
    void setActive(bool active);

    int selectedCamera() const { return selectedCamera_; }
    std::string configNameFor(int camera) const;
    // What was wrong with the camera file (garbage values) and with the car list or car file of the
    // last car reload; empty when nothing was.
    const std::vector<std::string>& fileProblems() const { return problems_; }
    const std::string& carProblem() const { return carProblem_; }

    // Host notifications, public for the listeners and tests.
    void onCarCameras();
    void onCameraSwitch(const void* argument);

private:
    CameraManager();
    void loadLibrary();
    void selectCamera(int camera, const std::string& name);
    void store(const CamConfigPtr& config);

    HostListenerNode cameraListener_;
    HostListenerNode cameraSwitchListener_;
    std::map<std::string, CamConfigPtr> configs_;
    std::map<int, std::string> cameraConfigNames_;
    bool active_ = false;
    CamConfigPtr current_;
    bool busy_ = false;
    int selectedCamera_ = 0;
    std::vector<std::string> problems_;
    std::string carProblem_;
};

}  // namespace rbr::config::camera
