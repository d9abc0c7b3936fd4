#pragma once
// The recce's key bindings: one action per key, read from the player's "Recce.ini" [KEYS] (made from the
// shipped defaults the first time). Keys are the GUI's key codes (scan codes, 0x80 for extended keys),
// written in the file by name ("Left", "F9", "1", "L").
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace rbr::pacenotes::recce {

enum class Action {
    Left, Right,
    Severity1, Severity2, Severity3, Severity4, Severity5, Severity6,
    Long, Tightens, Opens, DontCut, Cut, Caution,
    Crest, Jump, Bump, Water,
    Commit, Remove,
    Count
};
inline constexpr size_t kActionCount = size_t(Action::Count);

// What the severity keys write: the host's six classic turn types, or the calls "LEFT1".."RIGHT6" of the
// one-to-six scale (Recce.ini [NOTES] "scale", classic unless "modern").
enum class Scale { Classic, Modern };
Scale readScale(const std::string& iniFile);

// The key's name in Recce.ini and its default key name, by action.
const char* actionKey(Action action);
const char* defaultKeyName(Action action);

// Key names as the player writes them, ignoring case; none for an unknown name.
std::optional<uint32_t> keyCode(const std::string& name);
std::string keyName(uint32_t code);

class RecceKeys {
public:
    // Every action on its default key.
    RecceKeys();
    // From the ini file's [KEYS] section; a missing or unknown name keeps that action's default.
    static RecceKeys read(const std::string& iniFile);
    // The player's "Plugins\Korvane\Recce.ini".
    static RecceKeys readPlayerFile();
    static Scale readPlayerScale();

    // The action bound to code; the first in action order when two actions share a key.
    std::optional<Action> actionOf(uint32_t code) const;
    uint32_t keyOf(Action action) const { return keys_[size_t(action)]; }
    void bind(Action action, uint32_t code) { keys_[size_t(action)] = code; }

private:
    std::array<uint32_t, kActionCount> keys_{};
};

}  // namespace rbr::pacenotes::recce
