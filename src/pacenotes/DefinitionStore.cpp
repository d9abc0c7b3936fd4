/*
 * Keeps the loaded pace-note definitions and answers lookups by identifier, name and modifier
 * through the installed lookup. Adding definitions also writes the shared tables: modifier bits,
 * distances in PaceNoteNumbers and names in PaceNoteIds. Lookup by identifier goes through
 * PaceNoteIds' name for it, so it finds a definition only when that name matches one stored in
 * byName_.
 */
#include "pacenotes/DefinitionStore.h"

#include <algorithm>

#include "pacenotes/Log.h"
#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteNumbers.h"

namespace rbr::pacenotes {

namespace {
const DefinitionLookup*& installedLookup() {
    // Not owned: the installer keeps the object alive while it is installed.
    static const DefinitionLookup* lookup = nullptr;
    return lookup;
}
constexpr const char* kOrigin = "rbr::pacenotes::PaceNoteManager::fillPaceNotes()";
}  // namespace

const DefinitionLookup* definitionLookup() { return installedLookup(); }
void setDefinitionLookup(const DefinitionLookup* lookup) { installedLookup() = lookup; }

config::PaceNoteDefinitionPtr definitionOf(uint32_t id) {
    const DefinitionLookup* lookup = definitionLookup();
    return lookup ? lookup->findDefinition(id) : nullptr;
}

config::PaceNoteDefinitionPtr definitionNamed(const std::string& name) {
    const DefinitionLookup* lookup = definitionLookup();
    return lookup && !name.empty() ? lookup->findDefinitionByName(name) : nullptr;
}

config::PaceNoteDefinitionPtr modifierDefinitionOf(uint32_t modifier) {
    const DefinitionLookup* lookup = definitionLookup();
    return lookup ? lookup->findModifierDefinition(modifier) : nullptr;
}

config::PaceNoteDefinitionPtr DefinitionLookup::findModifierDefinition(uint32_t modifier) const {
    // A bit present with an empty name, such as 0x10, yields "" and so null. An unknown bit yields
    // the translated fallback and its number, which finds a definition only if one has exactly
    // that name.
    const std::string name = PaceNoteModifiers::instance().nameOf(modifier, "UNKNOWN");
    return name.empty() ? nullptr : findDefinitionByName(name);
}

void DefinitionStore::clear() {
    definitions_.clear();
    byName_.clear();
    PaceNoteModifiers::instance().reset();
    PaceNoteIds::instance().reset();
    PaceNoteNumbers::instance().reset();
}

void DefinitionStore::add(const config::PaceNoteDefinitions& definitions) {
    auto& idTable = PaceNoteIds::instance();
    auto& numbers = PaceNoteNumbers::instance();
    for (const auto& definition : definitions) {
        if (!definition) continue;
        definitions_.push_back(definition);
        logLine(kOrigin, "processing pacenote ", definition->name);
        if (auto bit = PaceNoteModifiers::instance().findId(definition->name)) definition->modifier = *bit;
        byName_.emplace(definition->name, definition);
        logLine(kOrigin, "processing pacenote ", definition->name, " id = ", definition->id);
        // Low half 4080 or 4081. For example, 200 metres is (200 << 16) + 4080 = 13111280. Only
        // the metres are recorded here; PaceNoteIds gets the identifier in the loop below.
        if (ids::isDistanceId(definition->id)) {
            logLine(kOrigin, "pacenote ", definition->name, " id = ", definition->id, " is range");
            numbers.setName(ids::distanceOf(definition->id), definition->name);
        } else {
            // PaceNoteIds refuses markers and low halves above 4000 without report. Such a
            // definition is still held in byName_.
            idTable.setName(definition->id, definition->name);
        }
    }
    // Covers every entry PaceNoteNumbers holds, including numbers from earlier add calls, not only
    // this call's distances.
    for (const auto& [number, name] : numbers.entries()) {
        logLine(kOrigin, "inserting custom range ", number);
        idTable.setName(ids::distanceId(number), numbers.nameOf(number, "UNKNOWN"));
    }
}

config::PaceNoteDefinitionPtr DefinitionStore::findDefinition(uint32_t id) const {
    return findDefinitionByName(PaceNoteIds::instance().nameOf(id, "UNKNOWN"));
}

config::PaceNoteDefinitionPtr DefinitionStore::findDefinitionByName(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> DefinitionStore::categories() const {
    std::vector<std::string> result;
    // Entries are never null, because add skips nulls. The cost is definitions times distinct
    // categories.
    for (const auto& d : definitions_)
        if (!d->category.empty() && std::find(result.begin(), result.end(), d->category) == result.end())
            result.push_back(d->category);
    return result;
}

}  // namespace rbr::pacenotes
