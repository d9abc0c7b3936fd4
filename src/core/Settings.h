#pragma once
// The core's settings files, all relative to the folder of the host executable.
#include <string>
#include <vector>

#include "core/Ini.h"

namespace rbr {

// Folder of the host executable (its module file name up to the last separator).
std::string hostFolder();
// hostFolder() joined with a relative path by one backslash.
std::string pluginFile(const std::string& relative);

// Points hostFolder() at another game folder (tools that work without the host, tests); empty
// restores the host executable's folder.
void setHostFolder(const std::string& folder);

inline constexpr const char* kMainSettingsFile = "Plugins\\Korvane\\Korvane.ini";
inline constexpr const char* kWindowPositionsFile = "Plugins\\Korvane\\WindowPositions.ini";
inline constexpr const char* kHostFileNamesFile = "Stonefly.ini";
inline constexpr const char* kSettingsSection = "SETTINGS";
inline constexpr const char* kPositionsSection = "POSITIONS";
inline constexpr const char* kHostSettingsSection = "Settings";

std::vector<float> defaultReplaySpeeds();

// ---- "Plugins\Korvane\Korvane.ini" [SETTINGS] ----
class SoundsSetting : public ini::StringEntry {
public:
    explicit SoundsSetting(std::string def = "english/male/tovik");
};
class LanguageSetting : public ini::StringEntry {
public:
    explicit LanguageSetting(std::string def = "english");
};
class ReplaySpeedsSetting : public ini::FloatListEntry {
public:
    explicit ReplaySpeedsSetting(std::vector<float> def = defaultReplaySpeeds());
};
class EnableGuiSetting : public ini::BoolEntry {
public:
    explicit EnableGuiSetting(bool def = true);
};
class MuteReplayPacenotesSetting : public ini::BoolEntry {
public:
    explicit MuteReplayPacenotesSetting(bool def = true);
};
// When a note is called: "ahead" (the default) reads further ahead while the co-driver is still
// speaking; "fixed" calls at speed x lead time whatever is still queued. Anything else reads as "ahead".
class CalloutTimingSetting : public ini::StringEntry {
public:
    explicit CalloutTimingSetting(std::string def = "ahead");
    bool fixed() const;
};
class NoWrongWaySetting : public ini::BoolEntry {
public:
    explicit NoWrongWaySetting(bool def = false);
};
class ShowReplayHudSetting : public ini::BoolEntry {
public:
    explicit ShowReplayHudSetting(bool def = false);
};
// The key that switches recce mode on and off, by name ("F9").
class RecceKeySetting : public ini::StringEntry {
public:
    explicit RecceKeySetting(std::string def = "F9");
};

// ---- "Plugins\Korvane\WindowPositions.ini" [POSITIONS]: a window's rectangle under its name ----
class WindowPositionSetting : public ini::RectEntry {
public:
    WindowPositionSetting(const std::string& windowName, ini::Rect current);
};

// ---- "Stonefly.ini" [Settings]: the host's own file names; an empty value reads as the default ----
class HostFileNameSetting : public ini::StringEntry {
public:
    HostFileNameSetting(const std::string& key, std::string def);
    std::string read() const override;
};
class CarsIniNameSetting : public HostFileNameSetting {
public:
    explicit CarsIniNameSetting(std::string def = "Cars.ini");
};
class RbrExeNameSetting : public HostFileNameSetting {
public:
    explicit RbrExeNameSetting(std::string def = "RichardBurnsRally_SSE.exe");
};
class RbrIniNameSetting : public HostFileNameSetting {
public:
    explicit RbrIniNameSetting(std::string def = "RichardBurnsRally.ini");
};

// The host's car list: "Cars\" + carsIniName below the host folder.
std::string carsListFile();

// ---- the host's own ini (named by rbrIniName) [Settings] ----
class XResSetting : public ini::IntEntry {
public:
    explicit XResSetting(int def = 1024);
};
class YResSetting : public ini::IntEntry {
public:
    explicit YResSetting(int def = 768);
};

// Writes "sounds", "language", "replaySpeeds" and "enableGUI" into the main settings file when their
// keys are missing. A failed write is not reported.
void ensureDefaultSettings();

}  // namespace rbr
