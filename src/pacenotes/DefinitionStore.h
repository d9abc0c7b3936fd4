#pragma once
// The loaded pace-note definitions, by file order and by name, and the process-wide lookup that the
// record's setId uses. The pace-note manager owns the store and installs it as the lookup.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pacenotes/config/PaceNoteDefinition.h"

namespace rbr::pacenotes {

class DefinitionLookup {
public:
    virtual ~DefinitionLookup() = default;
    // The definition named PaceNoteIds::nameOf(id, "UNKNOWN"); null when none.
    virtual config::PaceNoteDefinitionPtr findDefinition(uint32_t id) const = 0;
    virtual config::PaceNoteDefinitionPtr findDefinitionByName(const std::string& name) const = 0;
    // The definition named by the modifier's name; null for a modifier without a name.
    config::PaceNoteDefinitionPtr findModifierDefinition(uint32_t modifier) const;
};

// Null until an owner installs one (then every lookup finds nothing).
const DefinitionLookup* definitionLookup();
void setDefinitionLookup(const DefinitionLookup* lookup);

// The installed lookup's answers; null without one. An empty name finds nothing.
config::PaceNoteDefinitionPtr definitionOf(uint32_t id);
config::PaceNoteDefinitionPtr definitionNamed(const std::string& name);
config::PaceNoteDefinitionPtr modifierDefinitionOf(uint32_t modifier);

class DefinitionStore : public DefinitionLookup {
public:
    // Drops every definition and resets PaceNoteModifiers, PaceNoteIds and PaceNoteNumbers to their
    // built-in entries; do this before reading a new set, whose reader consults PaceNoteIds.
    void clear();

    // Appends definitions read from the files: a modifier name gets its bit, the first definition of a
    // name is the one found by name, distances extend PaceNoteNumbers, every other identifier names
    // itself in PaceNoteIds (reserved ones excepted); then every number gets its distance identifier.
    void add(const config::PaceNoteDefinitions& definitions);

    config::PaceNoteDefinitionPtr findDefinition(uint32_t id) const override;
    config::PaceNoteDefinitionPtr findDefinitionByName(const std::string& name) const override;

    const config::PaceNoteDefinitions& definitions() const { return definitions_; }
    // Distinct non-empty categories in definition order.
    std::vector<std::string> categories() const;

private:
    config::PaceNoteDefinitions definitions_;
    std::map<std::string, config::PaceNoteDefinitionPtr> byName_;
};

}  // namespace rbr::pacenotes
