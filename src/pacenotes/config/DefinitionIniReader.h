#pragma once
// Readers of the definition files' leaves: "PACENOTE::name" sections of a pace-notes category file
// and "RANGE::metres" sections of a ranges category file.
#include <optional>
#include <string>
#include <utility>

#include "pacenotes/config/PaceNoteDefinition.h"

namespace rbr::pacenotes::config {

// "TYPE::name" split at the first "::", both parts upper case (classic locale) and non-empty.
std::optional<std::pair<std::string, std::string>> splitSectionName(const std::string& section);

class DefinitionIniReader {
public:
    // More sample entries than this in one section are not read.
    static constexpr int kMaxSamples = 256;

    explicit DefinitionIniReader(PaceNoteDefinitions& out) : out_(out) {}
    virtual ~DefinitionIniReader() = default;

    // Appends the definitions of every section of this reader's keyword in file, in file order.
    void readFile(const std::string& file, const std::string& category);

    virtual const char* keyword() const = 0;
    // section: the name as written in the file; name: its upper-case name part.
    virtual void readSection(const std::string& section, const std::string& name) = 0;

protected:
    std::string readKey(const std::string& section, const char* key, const char* defaultText) const;
    void readSamples(PaceNoteDefinition& definition, const std::string& section, const char* origin) const;

    PaceNoteDefinitions& out_;
    std::string file_;
    std::string source_;
    std::string category_;
};

class PaceNotesIniReader : public DefinitionIniReader {
public:
    using DefinitionIniReader::DefinitionIniReader;
    const char* keyword() const override { return "PACENOTE"; }
    void readSection(const std::string& section, const std::string& name) override;
};

class RangesIniReader : public DefinitionIniReader {
public:
    using DefinitionIniReader::DefinitionIniReader;
    const char* keyword() const override { return "RANGE"; }
    void readSection(const std::string& section, const std::string& name) override;
};

}  // namespace rbr::pacenotes::config
