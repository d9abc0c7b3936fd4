// Actions: "cameras" (prints the library, the current configuration, the camera file's and car
// files' problems), "camera-use NAME", "camera-set FIELD VALUES" (fov, near, pos, target, up, exterior;
// then applied to the host), "camera-save", "dash-save", "dash-load".
#include "ui/scripted/SimulatorCameraMenu.h"

#include <boost/algorithm/string/predicate.hpp>

#include <cstdio>
#include <sstream>
#include <vector>

#include "camera/CameraManager.h"
#include "camera/DashPositions.h"

namespace rbr::scripted {

namespace {

using config::camera::CamConfigPtr;
using config::camera::CameraManager;

// Prints one "camera-config" line per library entry, then the current section ("-" when there is
// none) with the selected camera, then each problem of the camera file and the car problem when it
// is not empty; the flush makes the lines reach a script reading stdout before the action returns.
void printCameras() {
    CameraManager& cameras = CameraManager::getInstance();
    std::vector<CamConfigPtr> configs;
    cameras.listConfigs(configs);
    for (const CamConfigPtr& c : configs)
        std::printf("camera-config %s fov %g near %g pos %g %g %g target %g %g %g exterior %d\n", c->section.c_str(),
                    c->FOV, c->Near, c->Pos[0], c->Pos[1], c->Pos[2], c->Target[0], c->Target[1], c->Target[2],
                    c->showExterior ? 1 : 0);
    const CamConfigPtr current = cameras.currentConfig();
    std::printf("camera-current %s selected %d\n", current ? current->section.c_str() : "-", cameras.selectedCamera());
    for (const std::string& p : cameras.fileProblems()) std::printf("camera-problem %s\n", p.c_str());
    if (!cameras.carProblem().empty()) std::printf("camera-problem %s\n", cameras.carProblem().c_str());
    std::fflush(stdout);
}

// Section names are compared ignoring case and the first match is used, so "CHASE" selects a
// section named "Chase"; no match gives 1, which runCameraAction passes back as a bad argument.
int useConfig(const std::string& name) {
    std::vector<CamConfigPtr> configs;
    CameraManager::getInstance().listConfigs(configs);
    for (const CamConfigPtr& c : configs)
        if (boost::algorithm::iequals(c->section, name)) {
            CameraManager::getInstance().useForCurrentCamera(c);
            return 0;
        }
    return 1;
}

// Every value is parsed before anything changes, so "pos 1 2" (too few numbers) or an unknown
// field returns 1 and leaves the configuration as it was; "pos 1 2 3" sets Pos to {1, 2, 3}.
int setField(const std::string& argument) {
    CamConfigPtr c = CameraManager::getInstance().currentConfig();
    if (!c) return 3;
    std::istringstream in(argument);
    std::string field;
    in >> field;
    float v[3] = {};
    // Only pos, target and up take three numbers; every other field reads one.
    const int count = field == "pos" || field == "target" || field == "up" ? 3 : 1;
    for (int i = 0; i < count; ++i)
        if (!(in >> v[i])) return 1;
    // For exterior, any nonzero number turns it on: "exterior 0.5" sets showExterior to true.
    if (field == "fov") c->FOV = v[0];
    else if (field == "near") c->Near = v[0];
    else if (field == "exterior") c->showExterior = v[0] != 0;
    else if (count == 3) {
        // Reaching this line means count is 3, so a field that is neither pos nor target must be
        // up.
        float* to = field == "pos" ? c->Pos : field == "target" ? c->Target : c->Up;
        for (int i = 0; i < 3; ++i) to[i] = v[i];
    } else {
        return 1;
    }
    // The host is updated only after a field has actually changed.
    CameraManager::getInstance().applyCurrent();
    return 0;
}

}  // namespace

// Returns -1 for an action it does not know, so the caller can go on to its own actions.
int runCameraAction(const std::string& action, const std::string& argument) {
    if (action == "cameras") {
        printCameras();
        return 0;
    }
    if (action == "camera-use") return useConfig(argument);
    if (action == "camera-set") return setField(argument);
    if (action == "camera-save") {
        CamConfigPtr c = CameraManager::getInstance().currentConfig();
        // Returns 3 when there is no current configuration, otherwise 0 or 2 according to write().
        return !c ? 3 : c->write() ? 0 : 2;
    }
    if (action == "dash-save") return config::camera::saveDashPositions() ? 0 : 2;
    if (action == "dash-load") return config::camera::loadDashPositions() ? 0 : 2;
    return -1;
}

}  // namespace rbr::scripted
