#pragma once
// Translations of the program's text keys, from the strings files of the chosen language. A missing
// translation is never an error: the key itself is shown.
#include <map>
#include <set>
#include <string>

namespace rbr {

const std::string& mainStringsFile();     // "strings.ini"
const std::string& packageStringsFile();  // "packages\strings.ini"

// "Plugins\Korvane\language\<language>\" in lower case, below the host folder.
std::string languageFolder();
// Absolute path of "Plugins\Korvane\config\", ending with a separator.
std::string configFolder();

// The translation of key from stringsFile (a name below the language folder, or a definition's source
// path below the configuration folder; empty means the package strings file). Falls back through the
// strings.ini of each folder above, up to the main file.
std::string translate(const std::string& key, const std::string& stringsFile);

// One table per strings file (lower-case name -> upper-case key -> text), each loaded on first use.
class LanguageStrings {
public:
    static LanguageStrings& instance();

    std::string translate(const std::string& key, const std::string& stringsFile);

    // Forgets every loaded table (a changed language or tests; the plug-in itself never reloads).
    void clear() {
        tables_.clear();
        missing_.clear();
    }

    // Every key asked for that no file of its chain translates, as "strings file: key": what the
    // user was shown raw.
    const std::set<std::string>& missingKeys() const { return missing_; }

private:
    using Table = std::map<std::string, std::string>;
    const Table& table(const std::string& file);

    std::string untranslated(const std::string& key, const std::string& file);

    std::map<std::string, Table> tables_;
    std::set<std::string> missing_;
};

}  // namespace rbr
