/*
 * Maps recce actions to keys. kActions gives each action's ini key and default key name, in Action
 * order, and kKeys turns key names into the GUI's codes and back. RecceKeys starts every action on
 * its default code, and read replaces each one whose name in [KEYS] is a known key. actionOf turns
 * a pressed code into an action, and readScale reads the [NOTES] scale.
 */
#include "editor/recce/RecceKeys.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>

#include "core/Ini.h"
#include "core/PlayerFiles.h"

namespace rbr::pacenotes::recce {

namespace {

// One row of kActions: the action's key in the ini file and the key name used when the file gives
// none.
struct ActionInfo {
    const char* key;
    const char* defaultName;
};

// Order of Action.
constexpr ActionInfo kActions[kActionCount] = {
    {"left", "Left"},       {"right", "Right"},     {"severity1", "1"},  {"severity2", "2"},
    {"severity3", "3"},     {"severity4", "4"},     {"severity5", "5"},  {"severity6", "6"},
    {"long", "L"},          {"tightens", "T"},      {"opens", "O"},      {"dontCut", "N"},
    {"cut", "C"},           {"caution", "A"},       {"crest", "R"},      {"jump", "J"},
    {"bump", "B"},          {"water", "W"},         {"commit", "Return"}, {"remove", "Backspace"},
};

struct NamedKey {
    const char* name;
    uint32_t code;
};

// The GUI library's key codes (keyboard scan codes; 0x80 marks the extended keys).
constexpr NamedKey kKeys[] = {
    {"Escape", 0x01}, {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06}, {"6", 0x07},
    {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B}, {"Minus", 0x0C}, {"Equals", 0x0D},
    {"Backspace", 0x0E}, {"Tab", 0x0F}, {"Q", 0x10}, {"W", 0x11}, {"E", 0x12}, {"R", 0x13}, {"T", 0x14},
    {"Y", 0x15}, {"U", 0x16}, {"I", 0x17}, {"O", 0x18}, {"P", 0x19}, {"Return", 0x1C}, {"A", 0x1E},
    {"S", 0x1F}, {"D", 0x20}, {"F", 0x21}, {"G", 0x22}, {"H", 0x23}, {"J", 0x24}, {"K", 0x25},
    {"L", 0x26}, {"Z", 0x2C}, {"X", 0x2D}, {"C", 0x2E}, {"V", 0x2F}, {"B", 0x30}, {"N", 0x31},
    {"M", 0x32}, {"Space", 0x39}, {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F},
    {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44}, {"F11", 0x57}, {"F12", 0x58},
    {"Keypad7", 0x47}, {"Keypad8", 0x48}, {"Keypad9", 0x49}, {"Keypad4", 0x4B}, {"Keypad5", 0x4C},
    {"Keypad6", 0x4D}, {"Keypad1", 0x4F}, {"Keypad2", 0x50}, {"Keypad3", 0x51}, {"Keypad0", 0x52},
    {"KeypadEnter", 0x9C}, {"Home", 0xC7}, {"Up", 0xC8}, {"PageUp", 0xC9}, {"Left", 0xCB},
    {"Right", 0xCD}, {"End", 0xCF}, {"Down", 0xD0}, {"PageDown", 0xD1}, {"Insert", 0xD2},
    {"Delete", 0xD3},
};

constexpr const char* kKeysSection = "KEYS";
constexpr const char* kNotesSection = "NOTES";
constexpr const char* kRecceFile = "Recce.ini";

}  // namespace

const char* actionKey(Action action) { return kActions[size_t(action)].key; }
const char* defaultKeyName(Action action) { return kActions[size_t(action)].defaultName; }

// Names match after trimming and ignoring case, so " f9 " gives the code of "F9"; an unknown name
// gives nothing.
std::optional<uint32_t> keyCode(const std::string& name) {
    const std::string trimmed = boost::algorithm::trim_copy(name);
    for (const NamedKey& key : kKeys)
        if (boost::algorithm::iequals(trimmed, key.name)) return key.code;
    return std::nullopt;
}

// The reverse lookup; an unknown code gives an empty name.
std::string keyName(uint32_t code) {
    for (const NamedKey& key : kKeys)
        if (key.code == code) return key.name;
    return {};
}

RecceKeys::RecceKeys() {
    // Every default name in kActions is listed in kKeys, so each action starts on a real code; 0
    // would mean no key to actionOf.
    for (size_t i = 0; i < kActionCount; ++i) keys_[i] = keyCode(kActions[i].defaultName).value_or(0);
}

RecceKeys RecceKeys::read(const std::string& iniFile) {
    RecceKeys keys;
    for (size_t i = 0; i < kActionCount; ++i) {
        const std::string name = ini::readText(iniFile, kKeysSection, kActions[i].key, kActions[i].defaultName);
        // The default name is the fallback, and an unknown name leaves the constructor's code in
        // place, so a misspelt key keeps its default instead of unbinding the action.
        if (std::optional<uint32_t> code = keyCode(name)) keys.keys_[i] = *code;
    }
    return keys;
}

RecceKeys RecceKeys::readPlayerFile() { return read(playerFile(kRecceFile)); }

Scale readScale(const std::string& iniFile) {
    // Any value other than "modern", in any case and trimmed of spaces, gives the classic scale.
    const std::string scale = boost::algorithm::trim_copy(ini::readText(iniFile, kNotesSection, "scale", "classic"));
    return boost::algorithm::iequals(scale, "modern") ? Scale::Modern : Scale::Classic;
}

Scale RecceKeys::readPlayerScale() { return readScale(playerFile(kRecceFile)); }

std::optional<Action> RecceKeys::actionOf(uint32_t code) const {
    // Code 0 stands for no key, so an action left at 0 is never matched.
    if (code == 0) return std::nullopt;
    // Actions are scanned in order, so when Left and Commit share a key, the key gives Left.
    for (size_t i = 0; i < kActionCount; ++i)
        if (keys_[i] == code) return Action(i);
    return std::nullopt;
}

}  // namespace rbr::pacenotes::recce
