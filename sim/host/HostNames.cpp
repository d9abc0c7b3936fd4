/*
 * Names pace-note records for the simulator's output and lists the co-driver bank's sample names.
 * noteId gives the identifier both describeNote overloads start from. The two-argument form tries
 * the plug-in's own names, then the stage's definition names, then falls back to the one-argument
 * form.
 */
#include "host/HostNames.h"

#include "host/DefinitionNames.h"

namespace sim {

unsigned noteId(const rbr::pacenotes::PaceNoteRecord& note) {
    return (note.flags & 0x4000) ? (note.flags >> 19) & 0xFFF : note.type;
}

const std::vector<std::string>& bankNames() {
    // Built once, on the first call: the 28 call types (0-32 except 13 and 21-24), 11 extra words
    // and 16 distances, 55 names in that order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int t = 0; t <= 32; ++t)
            if (t != 13 && (t < 21 || t > 24)) n.push_back(callName(t));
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
        // An extended record with identifier 300 and type 4 reads "id 300 (FASTLEFT)"; with a type
        // that has no name it reads just "id 300".
        return "id " + std::to_string(id) + (standard.empty() ? "" : " (" + standard + ")");
    }
    std::string name = callName(note.type);
    // A plain record of type 40 has no call name, so it reads "id 40".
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
