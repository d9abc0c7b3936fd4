// The editor's menu actions for the host simulator's scripts, beside the windows the player clicks.
// The Linux plug-in and the test builds of the DLL that korvane-sim.exe loads have this entry; the player's
// DLL exports RBR_CreatePlugin alone.
//
//   KorvaneSimulatorMenu(action, argument) -> 0 done, 1 unknown action or bad argument, 2 failed,
//                                             3 the editor is not there (GUI disabled or not started)
// Actions: "save" (into the track file), "export-btb" / "export-tsv" / "import-btb" (argument: the file,
// answered in place of the file dialog), "remove-all", "jump" (argument: metres), "replay-speed" (argument:
// factor), "replay-pause" (in a replay), "mute" / "mute-replay" (argument: on or off), "car-damage"
// (argument: on or off: the damage window), "damage-list" (prints the damage model's rows:
// "damage ID SEVERITY \"NAME\" \"SEVERITY NAME\" \"DETAILS\""), and the camera actions of
// SimulatorCameraMenu.cpp.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "codriver/PaceNoteHandler.h"
#include "core/GameMode.h"
#include "core/ReplayTime.h"
#include "core/host/Host.h"
#include "core/Settings.h"
#include "core/host/HostAbi.h"
#include "editor/FileDialog.h"
#include "editor/PaceNoteManager.h"
#include "repair/DamagedObjectManager.h"
#include "ui/scripted/SimulatorCameraMenu.h"

namespace {

using rbr::pacenotes::FileDialogChannel;
using rbr::pacenotes::FileDialogRequest;
using rbr::pacenotes::FileDialogResult;
using rbr::pacenotes::PaceNoteManager;

// Answers the manager's request with the player's file, as the dialog's OK would.
class AnsweringDialog : public rbr::pacenotes::FileDialog {
public:
    explicit AnsweringDialog(std::string path) : path_(std::move(path)) {}
    void show(const FileDialogRequest& request) override {
        shown = true;
        result.type = request.type;
        result.load = request.load;
        result.fullPath = path_;
        result.fileName = path_;
        result.status = FileDialogResult::Accepted;
    }
    bool shown = false;
    FileDialogResult result;

private:
    std::string path_;
};

int chooseFile(int type, bool load, const std::string& path) {
    if (path.empty()) return 1;
    if (!rbr::EnableGuiSetting().read()) return 3;
    auto& channel = FileDialogChannel::instance();
    AnsweringDialog dialog(path);
    rbr::pacenotes::FileDialog* previous = channel.dialog();
    channel.setDialog(&dialog);
    PaceNoteManager::getInstance().openFileDialog(type, load);
    channel.setDialog(previous);
    if (!dialog.shown) return 3;
    channel.deliver(dialog.result);
    return 0;
}

bool parseSwitch(const std::string& text, bool& value) {
    if (text != "on" && text != "off") return false;
    value = text == "on";
    return true;
}

void printDamageList() {
    auto& damage = rbr::repair::DamagedObjectManager::getInstance();
    std::set<int> parts;
    damage.collectShownParts(parts);
    std::printf("damage block %s\n", damage.damageBlock() ? "set" : "none");
    for (int id : parts) {
        const int severity = damage.severityOf(id);
        std::printf("damage %d %d \"%s\" \"%s\" \"%s\"\n", id, severity, damage.partName(id).c_str(),
                    damage.severityName(severity).c_str(), damage.detailsText(id).c_str());
    }
    std::fflush(stdout);
}

int run(const std::string& action, const std::string& argument) {
    auto& manager = PaceNoteManager::getInstance();
    if (action == "save") return manager.saveToTrackFile() ? 0 : 2;
    if (action == "export-btb") return chooseFile(PaceNoteManager::FileBtb, false, argument);
    if (action == "export-tsv") return chooseFile(PaceNoteManager::FileTsv, false, argument);
    if (action == "import-btb") return chooseFile(PaceNoteManager::FileBtb, true, argument);
    if (action == "remove-all") {
        manager.removeAll();
        return 0;
    }
    if (action == "jump") {
        char* end = nullptr;
        const float metres = std::strtof(argument.c_str(), &end);
        if (argument.empty() || *end) return 1;
        manager.jumpTo(metres);
        return 0;
    }
    if (action == "replay-speed") {
        char* end = nullptr;
        const float factor = std::strtof(argument.c_str(), &end);
        if (argument.empty() || *end) return 1;
        rbr::timeScaler().setSpeed(factor);
        return 0;
    }
    if (action == "replay-pause") {
        if (rbr::gameMode() != rbr::gamemode::Replay) return 1;
        if (rbr::abi::HostReplay* replay = rbr::replayPlayer()) rbr::toggleReplayPause(*replay);
        return 0;
    }
    if (const int camera = rbr::scripted::runCameraAction(action, argument); camera >= 0) return camera;
    if (action == "damage-list") {
        printDamageList();
        return 0;
    }
    bool on = false;
    if (action == "car-damage" && parseSwitch(argument, on)) {
        auto& damage = rbr::repair::DamagedObjectManager::getInstance();
        damage.setShowCarDamage(on);
        return damage.showCarDamage() == on ? 0 : 3;
    }
    if (action == "mute" && parseSwitch(argument, on)) {
        rbr::pacenotes::PaceNoteHandler::getInstance().setMute(on);
        return 0;
    }
    if (action == "mute-replay" && parseSwitch(argument, on)) {
        rbr::pacenotes::PaceNoteHandler::getInstance().setMuteReplay(on);
        return 0;
    }
    return 1;
}

}  // namespace

RBR_EXPORT int KorvaneSimulatorMenu(const char* action, const char* argument) {
    try {
        return run(action ? action : "", argument ? argument : "");
    } catch (...) {
        return 2;  // never into the host
    }
}
