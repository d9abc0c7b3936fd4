/*
 * Builds the three column texts of an editor row from its record: the location with one decimal,
 * the call's translated name with its modifier, a '*' for NoLink and an info suffix, and the
 * translated standard call. Names come from the note's definition and its strings file when there
 * is one, otherwise from the id tables and the package strings file. For ordinary notes the info
 * text finds the equal record in the host's list and asks the co-driver handler what follows it,
 * so a row's text can change when its neighbours do; update() recomputes all three.
 */
#include "editor/PaceNoteRow.h"

#include <cstdio>

#include <boost/algorithm/string/trim.hpp>

#include "codriver/PaceNoteHandler.h"
#include "core/LanguageStrings.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteList.h"
#include "pacenotes/SoundPackage.h"

namespace rbr::pacenotes {

namespace {

// Keys start at 1 and only grow, so no two rows made in the process share a key.
int nextRowKey() {
    static int counter = 0;
    return ++counter;
}

// A definition's texts come from the strings file beside its source; without one from the package file.
std::string stringsOf(const config::PaceNoteDefinitionPtr& definition) {
    // The definition's source file doubles as the strings file its texts are translated with.
    return definition ? definition->source : rbr::packageStringsFile();
}

// The 19-byte buffer cuts a longer result short; 2.5 with "s" gives "2.5s".
std::string formatted(const char* format, double value, const char* unit) {
    char text[19];
    std::snprintf(text, sizeof text, format, value, unit);
    return text;
}

}  // namespace

// The key is taken before update(), so the texts are filled the moment the row exists.
PaceNoteRow::PaceNoteRow(const PaceNoteRecord& r) : record(r), key_(nextRowKey()) { update(); }

void PaceNoteRow::update() {
    texts_[LocationColumn] = locationText(record);
    texts_[CallColumn] = callText(record);
    texts_[StandardCallColumn] = standardCallText(record);
}

std::string PaceNoteRow::locationText(const PaceNoteRecord& record) {
    char text[64];
    // One decimal: a location of 1500 shows as "1500.0".
    std::snprintf(text, sizeof text, "%.1f", record.location);
    return text;
}

std::string PaceNoteRow::callText(const PaceNoteRecord& record) {
    const uint32_t id = record.id();
    std::string text;
    // A defined note uses its own name and strings; otherwise the id table's name, or "UNKNOWN"
    // for an id it lacks, is translated with the package strings.
    if (config::PaceNoteDefinitionPtr definition = definitionOf(id))
        text = rbr::translate(definition->name, definition->source);
    else
        text = rbr::translate(PaceNoteIds::instance().nameOf(id, "UNKNOWN"), rbr::packageStringsFile());

    const uint32_t modifier = record.modifier();
    const std::string modifierName = PaceNoteModifiers::instance().nameOf(modifier);
    // An empty modifier name means no modifier, and nothing is appended.
    if (!modifierName.empty()) {
        text += ' ';
        if (config::PaceNoteDefinitionPtr definition = modifierDefinitionOf(modifier))
            text += rbr::translate(definition->name, definition->source);
        else
            text += rbr::translate(modifierName, rbr::packageStringsFile());
    }
    // The '*' after the name marks a note with the NoLink flag.
    if (record.hasFlag(PaceNoteRecord::NoLink)) text += '*';
    const std::string info = infoText(record);
    if (!info.empty()) text += ' ' + info;
    return text;
}

std::string PaceNoteRow::standardCallText(const PaceNoteRecord& record) {
    // Without the StandardCall flag the column stays empty.
    if (!record.hasFlag(PaceNoteRecord::StandardCall)) return {};
    return rbr::translate(PaceNoteStandardCalls::instance().nameOf(record.standardCall()),
                             rbr::packageStringsFile());
}

std::string PaceNoteRow::infoText(const PaceNoteRecord& record) {
    const uint32_t id = record.id();
    switch (id) {
        // Callout settings show their value with one decimal and a unit.
        case ids::CalloutTime: return formatted("%.1f%s", record.calloutValue(), "s");
        case ids::CalloutDistance: return formatted("%.1f%s", record.calloutValue(), "m");
        case ids::CalloutAdjust: return formatted("%.1f%s", record.calloutValue(), "m/s\xC2\xB2");
        case ids::SoundIndex: {
            char text[19];
            std::snprintf(text, sizeof text, "%d", record.soundIndex());
            return text;
        }
        // Markers and the definition-file entries get no info text.
        case ids::Start:
        case ids::Finish:
        case ids::Split:
        case ids::EndOfTrack:
        case ids::Placeholder:
        case ids::RangesFile:
        case ids::PacenotesFile:
            return {};
        default:
            break;
    }

    // What follows the note is worked out on the host's own record, among its neighbours.
    uint32_t callId = ids::NoCall;
    bool isDistance = false;
    // Without a host list, or with no equal record in it, callId stays NoCall and isDistance stays
    // false.
    if (std::optional<PaceNoteList> list = PaceNoteList::current())
        if (const PaceNoteRecord* found = list->findEqual(record))
            callId = PaceNoteHandler::getInstance().getDistanceCallId(found, isDistance);

    const config::PaceNoteDefinitionPtr definition = definitionOf(id);
    const std::string strings = stringsOf(definition);
    std::string text;
    // A distance call shows the untranslated name of the distance that follows it, and only when
    // the handler reported a distance; any other note shows the translated link word, and only
    // when what follows is not a distance.
    if (id == ids::DistanceCall) {
        if (isDistance && ids::isDistanceId(callId)) text = PaceNoteIds::instance().nameOf(callId);
    } else if (!isDistance) {
        const std::string link = PaceNoteIds::instance().nameOf(callId);
        if (!link.empty()) text = rbr::translate(link, strings);
    }
    // A note with its own sample shows the sample's caption in parentheses; with no definition or
    // a negative index the parentheses are empty.
    if (record.hasFlag(PaceNoteRecord::SoundFile)) {
        const int index = record.soundIndex();
        const std::string label = definition && index >= 0 ? sampleCaption(*definition, static_cast<size_t>(index))
                                                           : std::string();
        text += " (" + label + ") ";
    }
    // Trimming drops the space left before an empty link word and after the parentheses: an empty
    // text with label "x" becomes "(x)".
    boost::algorithm::trim(text);
    return text;
}

}  // namespace rbr::pacenotes
