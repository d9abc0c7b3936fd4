// What the recce panel says about notes: the note being written in the recce's own words, and the
// notes written as the pace-note list names them.
#include <cstdio>

#include "editor/PaceNoteRow.h"
#include "editor/recce/RecceSession.h"
#include "ui/cegui/recce/ReccePanel.h"
#include "ui/cegui/widgets/GuiText.h"

namespace rbr::ui::cegui::recce_text {

namespace {

using pacenotes::PaceNoteRecord;
namespace ids = pacenotes::ids;

// Maps one modifier flag to its text key. Any other value gives nullptr and adds no word.
const char* modifierKey(uint32_t flag) {
    switch (flag) {
    case PaceNoteRecord::Long: return "RecceLong";
    case PaceNoteRecord::Tightens: return "RecceTightens";
    case PaceNoteRecord::Wideout: return "RecceOpens";
    case PaceNoteRecord::DontCut: return "RecceDontCut";
    case PaceNoteRecord::Cut: return "RecceCut";
    default: return nullptr;
    }
}

// Maps one hazard call id to its text key. Unlisted hazards add no word.
const char* hazardKey(uint32_t id) {
    switch (id) {
    case ids::OverCrest: return "RecceCrest";
    case ids::Jump: return "RecceJump";
    case ids::Bump: return "RecceBump";
    case ids::Ford: return "RecceWater";
    default: return nullptr;
    }
}

// Joins words with single spaces. Empty words are dropped, so a missing translation leaves no
// double space.
void add(std::string& text, const std::string& word) {
    if (word.empty()) return;
    if (!text.empty()) text += ' ';
    text += word;
}

}  // namespace

std::string pendingNote() {
    const pacenotes::recce::RecceNote& note = pacenotes::recce::RecceSession::getInstance().builder().pending();
    // An empty pending note shows as "-".
    if (note.empty()) return "-";
    std::string text;
    if (note.direction) add(text, mainText(note.direction < 0 ? "RecceLeft" : "RecceRight"));
    // The severity number is added when it is set. With a direction but no severity, "?" is added,
    // so a bare left reads as the left word followed by "?". With neither, nothing is added.
    add(text, note.severity ? std::to_string(note.severity) : (note.direction ? std::string("?") : std::string()));
    if (const char* key = modifierKey(note.modifier)) add(text, mainText(key));
    if (note.caution) add(text, mainText("RecceCaution"));
    for (uint32_t hazard : note.hazards)
        if (const char* key = hazardKey(hazard)) add(text, mainText(key));
    char at[32];
    // The location in brackets, to a tenth of a metre: for example 152.34 gives "(152.3 m)".
    std::snprintf(at, sizeof at, "(%.1f m)", double(*note.location));
    add(text, at);
    return text;
}

std::string writtenNote(size_t fromLast) {
    const auto& written = pacenotes::recce::RecceSession::getInstance().builder().written();
    // Asking past the written notes gives an empty text, which leaves that panel line blank.
    if (fromLast >= written.size()) return {};
    // fromLast counts back from the newest. With five notes written, fromLast 0 is index 4 and
    // fromLast 2 is index 2.
    const auto& note = written[written.size() - 1 - fromLast];
    // The line starts with the location of the note's first record. Each record's call follows,
    // with "?" for a record whose call has no text.
    std::string text = pacenotes::PaceNoteRow::locationText(note.records.front());
    for (const PaceNoteRecord& record : note.records) {
        std::string call = pacenotes::PaceNoteRow::callText(record);
        add(text, call.empty() ? "?" : call);
    }
    return text;
}

}  // namespace rbr::ui::cegui::recce_text
