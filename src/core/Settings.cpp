/*
 * Resolves plug-in file paths against the host executable's folder, or a folder set in its place,
 * and binds each setting class to its file, section and key through the ini entry base classes.
 * Host file names come from one file and feed other settings: the car list path and the resolution
 * entries read their file name when they are made.
 */
#include "core/Settings.h"

#include "core/FilePath.h"
#include "platform/Module.h"

namespace rbr {

namespace {
std::string& hostFolderOverride() {
    static std::string folder;
    return folder;
}
}  // namespace

void setHostFolder(const std::string& folder) { hostFolderOverride() = folder; }

std::string hostFolder() {
    if (!hostFolderOverride().empty()) return hostFolderOverride();
    // The main program, as the game does: in the simulator that is the simulator, whose folder is the game folder.
    return FilePath(platform::moduleFileName(nullptr)).directory;
}

std::string pluginFile(const std::string& relative) { return FilePath::join(hostFolder(), relative); }

std::vector<float> defaultReplaySpeeds() {
    return {0.005f, 0.01f, 0.03f, 0.06f, 0.125f, 0.25f, 0.5f, 0.75f, 1.0f,
            1.25f,  1.5f,  1.75f, 2.0f,  4.0f,   6.0f,  8.0f, 10.0f};
}

SoundsSetting::SoundsSetting(std::string def)
    : StringEntry(pluginFile(kMainSettingsFile), kSettingsSection, "sounds", std::move(def)) {}
LanguageSetting::LanguageSetting(std::string def)
    : StringEntry(pluginFile(kMainSettingsFile), kSettingsSection, "language", std::move(def)) {}
ReplaySpeedsSetting::ReplaySpeedsSetting(std::vector<float> def)
    : FloatListEntry(pluginFile(kMainSettingsFile), kSettingsSection, "replaySpeeds", std::move(def)) {}
EnableGuiSetting::EnableGuiSetting(bool def)
    : BoolEntry(pluginFile(kMainSettingsFile), kSettingsSection, "enableGUI", def) {}
MuteReplayPacenotesSetting::MuteReplayPacenotesSetting(bool def)
    : BoolEntry(pluginFile(kMainSettingsFile), kSettingsSection, "muteReplayPacenotes", def) {}
CalloutTimingSetting::CalloutTimingSetting(std::string def)
    : StringEntry(pluginFile(kMainSettingsFile), kSettingsSection, "calloutTiming", std::move(def)) {}
// Compares the read value exactly with 'fixed'; any other text, 'Fixed' included, gives the
// default timing.
bool CalloutTimingSetting::fixed() const { return read() == "fixed"; }
NoWrongWaySetting::NoWrongWaySetting(bool def)
    : BoolEntry(pluginFile(kMainSettingsFile), kSettingsSection, "noWrongWay", def) {}
ShowReplayHudSetting::ShowReplayHudSetting(bool def)
    : BoolEntry(pluginFile(kMainSettingsFile), kSettingsSection, "showReplayHUD", def) {}
RecceKeySetting::RecceKeySetting(std::string def)
    : StringEntry(pluginFile(kMainSettingsFile), kSettingsSection, "recceKey", std::move(def)) {}

WindowPositionSetting::WindowPositionSetting(const std::string& windowName, ini::Rect current)
    : RectEntry(pluginFile(kWindowPositionsFile), kPositionsSection, windowName, current) {}

HostFileNameSetting::HostFileNameSetting(const std::string& key, std::string def)
    : StringEntry(pluginFile(kHostFileNamesFile), kHostSettingsSection, key, std::move(def)) {}

// A key that is present but empty falls back to the default, so a blanked entry never yields an
// empty file name; for example, carsIniName= gives 'Cars.ini'.
std::string HostFileNameSetting::read() const {
    std::string value = StringEntry::read();
    return value.empty() ? defaultValue() : value;
}

CarsIniNameSetting::CarsIniNameSetting(std::string def) : HostFileNameSetting("carsIniName", std::move(def)) {}
RbrExeNameSetting::RbrExeNameSetting(std::string def) : HostFileNameSetting("rbrExeName", std::move(def)) {}
RbrIniNameSetting::RbrIniNameSetting(std::string def) : HostFileNameSetting("rbrIniName", std::move(def)) {}

// The car-list file name is read from the host file-names file at every call.
std::string carsListFile() { return pluginFile("Cars\\" + CarsIniNameSetting().read()); }

// The host's ini name is read when the entry is made, so a later change to rbrIniName reaches only
// entries made after it.
XResSetting::XResSetting(int def)
    : IntEntry(pluginFile(RbrIniNameSetting().read()), kHostSettingsSection, "XRes", def) {}
YResSetting::YResSetting(int def)
    : IntEntry(pluginFile(RbrIniNameSetting().read()), kHostSettingsSection, "YRes", def) {}

void ensureDefaultSettings() {
    // A generic lambda, so one check serves the string, float-list and bool entries; an existing
    // key is left alone even when its value is empty or invalid.
    auto ensure = [](const auto& entry) {
        if (!entry.hasKey()) entry.write(entry.defaultValue());
    };
    ensure(SoundsSetting());
    ensure(LanguageSetting());
    ensure(ReplaySpeedsSetting());
    ensure(EnableGuiSetting());
}

}  // namespace rbr
