#include "host/HostNames.h"

#include "host/DefinitionNames.h"

namespace sim {

namespace {
const char* const kCalls[33] = {
    "HAIRPINLEFT", "90_LEFT",   "KLEFT",     "MEDIUMLEFT", "FASTLEFT",   "EASYLEFT",     "EASYRIGHT",
    "FASTRIGHT",   "MEDIUMRIGHT", "KRIGHT",  "90_RIGHT",   "HAIRPINRIGHT", "TWISTY",     "DISTANCE_CALL",
    "NARROWS",     "WIDEOUT",   "OVERCREST", "FORD",       "CARE",       "BUMP",         "JUMP",
    "START",       "FINISH",    "SPLIT",     "END_OF_TRACK", "FLATRIGHT", "FLATLEFT",    "BRIDGE",
    "GOSTRAIGHT",  "KEEPRIGHT", "KEEPLEFT",  "KEEPMIDDLE", "CAUTION"};
}  // namespace

std::string callName(int type) { return type >= 0 && type <= 32 ? kCalls[type] : ""; }

std::string specialNoteName(unsigned id) {
    // The plug-in's own notes, 4074-4095, under the names its editor shows.
    static const char* const kSpecial[22] = {
        "CALLOUT_ADJUST", "EMPTY_CALL", "PLACEHOLDER", "CAUTION_WATER", "SOUND_FILE", "SOUND_INDEX",
        "DISTANCE",       "NO_CALL",    "ONTO",        "INTO",          "AND",        "CALLOUT_TIME",
        "CALLOUT_DISTANCE", "STANDARD_CALL", "TIGHTENS", "TIGHTENSBAD",  "CUT",        "DONTCUT",
        "LONG",           "MAYBE",      "RANGES_FILE", "PACENOTES_FILE"};
    return id >= 4074 && id <= 4095 ? kSpecial[id - 4074] : "";
}

unsigned noteId(const rbr::pacenotes::PaceNoteRecord& note) {
    return (note.flags & 0x4000) ? (note.flags >> 19) & 0xFFF : note.type;
}

const std::vector<std::string>& bankNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int t = 0; t <= 32; ++t)
            if (t != 13 && (t < 21 || t > 24)) n.push_back(kCalls[t]);
        for (const char* extra : {"AND", "INTO", "ONTO", "TIGHTENS", "TIGHTENSBAD", "CUT", "DONTCUT", "LONG", "MAYBE",
                                  "CAUTION_WATER", "EMPTY_CALL"})
            n.push_back(extra);
        for (int d : {10, 15, 30, 50, 70, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900, 1000})
            n.push_back(std::to_string(d));
        return n;
    }();
    return names;
}

std::string describeNote(const rbr::pacenotes::PaceNoteRecord& note) {
    const unsigned id = noteId(note);
    const std::string special = specialNoteName(id);
    if (!special.empty()) return special;
    if (note.flags & 0x4000) {
        std::string standard = callName(note.type);
        return "id " + std::to_string(id) + (standard.empty() ? "" : " (" + standard + ")");
    }
    std::string name = callName(note.type);
    return name.empty() ? "id " + std::to_string(note.type) : name;
}

std::string describeNote(const rbr::pacenotes::PaceNoteRecord& note, const rbr::pacenotes::PaceNoteRecord* stage,
                         int count) {
    const unsigned id = noteId(note);
    if (std::string special = specialNoteName(id); !special.empty()) return special;
    if (std::string defined = definedNoteName(stage, count, id); !defined.empty()) return defined;
    return describeNote(note);
}

}  // namespace sim
