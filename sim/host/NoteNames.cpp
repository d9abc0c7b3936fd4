/*
 * Holds the two name tables and turns a number into a name. Anything outside a table's range gives
 * an empty string.
 */
#include "host/NoteNames.h"

namespace sim {

namespace {
const char* const kCalls[33] = {
    "HAIRPINLEFT", "90_LEFT",   "KLEFT",     "MEDIUMLEFT", "FASTLEFT",   "EASYLEFT",     "EASYRIGHT",
    "FASTRIGHT",   "MEDIUMRIGHT", "KRIGHT",  "90_RIGHT",   "HAIRPINRIGHT", "TWISTY",     "DISTANCE_CALL",
    "NARROWS",     "WIDEOUT",   "OVERCREST", "FORD",       "CARE",       "BUMP",         "JUMP",
    "START",       "FINISH",    "SPLIT",     "END_OF_TRACK", "FLATRIGHT", "FLATLEFT",    "BRIDGE",
    "GOSTRAIGHT",  "KEEPRIGHT", "KEEPLEFT",  "KEEPMIDDLE", "CAUTION"};

// The plug-in's own notes, 4074-4095, under the names its editor shows.
const char* const kSpecial[22] = {
    "CALLOUT_ADJUST", "EMPTY_CALL", "PLACEHOLDER", "CAUTION_WATER", "SOUND_FILE", "SOUND_INDEX",
    "DISTANCE",       "NO_CALL",    "ONTO",        "INTO",          "AND",        "CALLOUT_TIME",
    "CALLOUT_DISTANCE", "STANDARD_CALL", "TIGHTENS", "TIGHTENSBAD",  "CUT",        "DONTCUT",
    "LONG",           "MAYBE",      "RANGES_FILE", "PACENOTES_FILE"};
}  // namespace

// The type is the index, so 4 is "FASTLEFT", while 33 or -1 give an empty string.
std::string callName(int type) { return type >= 0 && type <= 32 ? kCalls[type] : ""; }

// Offset by 4074 into the 22 names, so 4075 is "EMPTY_CALL" and 4095 is "PACENOTES_FILE"; any
// identifier outside that range gives an empty string.
std::string specialNoteName(unsigned id) { return id >= 4074 && id <= 4095 ? kSpecial[id - 4074] : ""; }

}  // namespace sim
