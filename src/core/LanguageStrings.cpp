/*
 * Translates text keys through the strings files of the chosen language, each file's STRINGS
 * section read once into a table held by one process-wide object. translate() turns the requested
 * file into a registry name, then looks up the upper-cased key in that file, then in the
 * strings.ini of its own folder and of each folder above, up to the top strings.ini. A key that no
 * file in this chain translates is recorded under the first file's name and returned unchanged.
 */
#include "core/LanguageStrings.h"

#include <boost/algorithm/string/case_conv.hpp>

#include "core/FilePath.h"
#include "core/Ini.h"
#include "core/Settings.h"

namespace rbr {

namespace {

const char* const kStringsSection = "STRINGS";
const char* const kStringsName = "strings.ini";

// Both helpers split only at a backslash, which works because registryName() has already turned
// every '/' into one.
std::string folderPart(const std::string& path) {
    const auto cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string lastComponent(const std::string& path) {
    const auto cut = path.find_last_of('\\');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Registry names use one separator, so a file reached through '/' and '\' is loaded once.
std::string registryName(std::string name) {
    for (char& c : name)
        if (c == '/') c = '\\';
    return boost::to_lower_copy(name);
}

}  // namespace

const std::string& mainStringsFile() {
    static const std::string name = kStringsName;
    return name;
}

const std::string& packageStringsFile() {
    static const std::string name = "packages\\strings.ini";
    return name;
}

std::string languageFolder() {
    // The whole path is lower-cased, the language name included, so 'English' and 'english' reach
    // the same folder.
    return pluginFile(boost::to_lower_copy("Plugins\\Korvane\\language\\" + LanguageSetting().read() + "\\"));
}

std::string configFolder() {
    std::string folder = ini::fullPath(pluginFile("Plugins\\Korvane\\config\\"));
    if (!folder.empty() && !isPathSeparator(folder.back())) folder += '\\';
    return folder;
}

std::string translate(const std::string& key, const std::string& stringsFile) {
    return LanguageStrings::instance().translate(key, stringsFile);
}

LanguageStrings& LanguageStrings::instance() {
    static LanguageStrings strings;
    return strings;
}

const LanguageStrings::Table& LanguageStrings::table(const std::string& file) {
    auto found = tables_.find(file);
    if (found != tables_.end()) return found->second;
    Table loaded;
    const std::string path = languageFolder() + file;
    // Keys are stored upper-cased, so lookups ignore case; translate() upper-cases the requested
    // key to match.
    for (const auto& key : ini::listKeys(path, kStringsSection)) {
        const std::string upper = boost::to_upper_copy(key);
        // The first of two spellings of a key wins, as it does for the profile read itself.
        if (!loaded.count(upper)) loaded.emplace(upper, ini::readText(path, kStringsSection, key, ""));
    }
    // An empty table is cached as well, so each file is listed only once, whatever it holds.
    return tables_.emplace(file, std::move(loaded)).first->second;
}

std::string LanguageStrings::translate(const std::string& key, const std::string& stringsFile) {
    if (key.empty()) return {};

    std::string name = stringsFile.empty() ? packageStringsFile() : stringsFile;
    if (name.find_first_of("/\\") != std::string::npos) {
        // A definition's absolute source path becomes a path relative to the configuration folder.
        const std::string config = configFolder();
        // Only the length of the configuration folder is used: that many leading characters are
        // removed, and a name no longer than the folder is kept whole.
        if (name.size() > config.size()) name.erase(0, config.size());
    }

    const std::string first = registryName(name);
    std::string current = first;
    const std::string upperKey = boost::to_upper_copy(key);
    for (;;) {
        const Table& strings = table(current);
        auto found = strings.find(upperKey);
        // A key present with an empty text shows the key itself and is not recorded as missing.
        if (found != strings.end()) return found->second.empty() ? key : found->second;

        if (current == kStringsName) return untranslated(key, first);
        const std::string folder = folderPart(current);
        if (lastComponent(current) != kStringsName) {
            // For 'packages\sub\cars.ini' the chain is 'packages\sub\strings.ini', then
            // 'packages\strings.ini', then 'strings.ini', after which the key counts as missing.
            current = folder.empty() ? std::string(kStringsName) : folder + "\\" + kStringsName;
        } else {
            if (folder.empty()) return untranslated(key, first);
            const std::string above = folderPart(folder);
            current = above.empty() ? std::string(kStringsName) : above + "\\" + kStringsName;
        }
    }
}

std::string LanguageStrings::untranslated(const std::string& key, const std::string& file) {
    missing_.insert(file + ": " + key);
    return key;
}

}  // namespace rbr
