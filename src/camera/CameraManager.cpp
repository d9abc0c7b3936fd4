/*
 * Keeps every known camera configuration in one map keyed by the upper-cased section name, so
 * names match without regard to case. The constructor registers the two host listeners, fills the
 * map from the presets and the plug-in's camera file, and names each interior camera's car-file
 * section as its default. A car-camera reload replaces those sections from the new car file and
 * re-applies the current camera. A camera switch or useForCurrentCamera goes through selectCamera,
 * which copies the chosen configuration into the host with applyCurrent and fires
 * EventCurrentChanged.
 */
#include "camera/CameraManager.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <cstdio>
#include <locale>

#include "camera/CameraFileCheck.h"
#include "core/Ini.h"
#include "core/PlayerFiles.h"
#include "core/Settings.h"
#include "core/host/Host.h"
#include "core/LanguageStrings.h"
#include "platform/ProcessExit.h"

namespace rbr::config::camera {

namespace {

constexpr float kDegreesPerRadian = 57.2957763671875f;  // 180/pi in single precision

std::string upper(const std::string& name) { return boost::algorithm::to_upper_copy(name, std::locale()); }

}  // namespace

std::string cameraSectionName(int camera) {
    switch (camera) {
        case 3: return "Cam_bonnet";
        case 4: return "Cam_bonnet2";
        case 5: return "Cam_internal";
        default: return {};
    }
}

std::string cameraTypeName(int camera) {
    static const char* const kKeys[] = {"CamZero", "CamExternal", "CamTwo", "CamBonnet", "CamBonnet2", "CamInternal",
                                        "CamSix", "CamReplay", "CamHeli", "CamNine", "CamAnimation", "CamB"};
    if (camera < 0 || camera >= 12) return {};
    return rbr::translate(kKeys[camera], rbr::mainStringsFile());
}

std::string configDisplayName(const std::string& section) {
    return rbr::translate(section, "cameras\\strings.ini");
}

std::string camerasFile() { return playerFile("cameras.ini"); }

CameraManager& CameraManager::getInstance() {
    static CameraManager instance;
    // Function-local statics are initialized in order on the first call, so armExitMark runs once,
    // after the instance is constructed.
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return instance;
}

CameraManager::CameraManager()
    : EventSet(EventNamespace),
      cameraListener_([this](void*) { onCarCameras(); }, this),
      cameraSwitchListener_([this](void* argument) { onCameraSwitch(argument); }, this) {
    addListener(HostValue::CameraList, cameraListener_);
    addListener(HostValue::CameraSwitchList, cameraSwitchListener_);
    loadLibrary();
    for (int camera = 3; camera <= 5; ++camera) cameraConfigNames_[camera] = upper(cameraSectionName(camera));
}

void CameraManager::store(const CamConfigPtr& config) { configs_[upper(config->section)] = config; }

void CameraManager::loadLibrary() {
    const std::string file = camerasFile();
    const CamConfigData presets[] = {
        {file, "CamBird", 1.309f, 0.15f, 0, 1.5f, 2.3f, 0, 1.9f, -5.4f, 0, 1, 0},
        {file, "CamEagle", 1.309f, 0.15f, 0, 6, 2, 0, 3, -5, 0, 1, 0},
        {file, "CamHawk", 1.309f, 0.15f, 0, 26, -14, 0, 2, -15, 0, 1, 0},
        {file, "CamHeli", 1.309f, 0.15f, 0, 25, 28, 0, 2, -15, 0, 1, 0},
        {file, "CamHeliLeft", 1.309f, 0.15f, 38, 25, 28, 0, 2, -15, 0, 1, 0},
        {file, "CamHeliRight", 1.309f, 0.15f, -38, 25, 28, 0, 2, -15, 0, 1, 0},
        {file, "CamCondor", 1.309f, 0.15f, 0, 50, 0.01f, 0, 0, -0.01f, 0, 1, 0},
    };
    // Presets go in first with emplace, and store below overwrites, so a camera-file section named
    // CamHeli in any case replaces that preset.
    for (const CamConfigData& preset : presets) configs_.emplace(upper(preset.section), std::make_shared<CamConfigData>(preset));
    problems_.clear();
    for (const std::string& section : ini::listSections(file)) {
        auto config = std::make_shared<CamConfigData>(file, section);
        config->read();
        checkSection(file, section, problems_);
        store(config);
    }
}

void CameraManager::listConfigs(std::vector<CamConfigPtr>& out) const {
    for (const auto& [name, config] : configs_) out.push_back(config);
}

std::string CameraManager::configNameFor(int camera) const {
    auto it = cameraConfigNames_.find(camera);
    return it == cameraConfigNames_.end() ? std::string() : it->second;
}

void CameraManager::onCarCameras() {
    char section[16];
    // Car index 3 gives section Car03 of the car list, whose IniFile key names the car file.
    std::snprintf(section, sizeof section, "Car%02d", currentCarIndex());
    const std::string list = carsListFile();
    const std::string carFile = ini::StringEntry(list, section, "IniFile", "").read();
    carProblem_ = checkCarFile(list, section, carFile);
    const std::string path = carFile.empty() ? std::string() : pluginFile(carFile);
    for (int camera = 3; camera <= 5; ++camera) {
        auto config = std::make_shared<CamConfigData>(path, cameraSectionName(camera));
        config->read();
        // These overwrite the previous car's entries under CAM_BONNET, CAM_BONNET2 and
        // CAM_INTERNAL, along with any camera-file sections of those names.
        store(config);
    }
    const int c = currentCamera();
    const std::string name = cameraConfigNames_[c];
    // Re-applies the current camera's configuration so the host gets the new car's values.
    if (!name.empty()) selectCamera(c, name);
}

void CameraManager::onCameraSwitch(const void* argument) {
    if (!argument) return;
    const int camera = int(static_cast<const abi::HostCameraSwitch*>(argument)->camera);
    if (!isInteriorCamera(camera)) return;
    selectedCamera_ = camera;
    const std::string name = cameraConfigNames_[camera];
    if (!name.empty()) selectCamera(camera, name);
}

void CameraManager::selectCamera(int camera, const std::string& name) {
    // busy_ drops a selection requested while another is in progress, for example from a listener
    // of the event fired below. An unknown name still sets selectedCamera_, but it keeps current_
    // and fires nothing.
    if (!isInteriorCamera(camera) || busy_) return;
    busy_ = true;
    selectedCamera_ = camera;
    auto it = configs_.find(upper(name));
    if (it != configs_.end()) {
        current_ = it->second;
        applyCurrent();
        fire(EventCurrentChanged);
    }
    busy_ = false;
}

void CameraManager::useForCurrentCamera(const CamConfigPtr& config) {
    if (!config) return;
    const int c = currentCamera();
    selectCamera(c, config->section);
    // Remembering the name makes later switches back to this camera pick the same configuration.
    // For other cameras, selectCamera does nothing and no name is stored.
    if (isInteriorCamera(c)) cameraConfigNames_[c] = upper(config->section);
}

void CameraManager::applyCurrent() {
    if (!current_) return;
    abi::HostCameraRecord record{};
    buildCameraRecord(record.values, current_->Pos, current_->Target, current_->Up);
    // The host takes the field of view in degrees: 1.309 rad gives about 75.
    record.values[12] = current_->FOV * kDegreesPerRadian;
    record.values[13] = current_->Near;
    // Without a host record for the camera nothing is written here, but the exterior and view mode
    // below are still set.
    if (abi::HostCameraRecord* host = interiorCameraRecord(selectedCamera_)) *host = record;
    setHideExterior(!current_->showExterior);
    // Mode 4 when the exterior is shown; otherwise 2 for camera 3 and 1 for any other camera.
    setCarViewMode(current_->showExterior ? 4 : selectedCamera_ == 3 ? 2 : 1);
}

void CameraManager::setActive(bool active) {
    active_ = active;
    fire(EventActiveChanged);
}

}  // namespace rbr::config::camera
