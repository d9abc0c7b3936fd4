/*
 * Reads a definition set in three levels. The chosen ini names package files in PACKAGE sections,
 * and each package names category files in CATEGORY sections; the ranges or pace-notes reader
 * turns each category file into definitions. Category results are cached by kind and lower-case
 * path, and that cache is dropped whenever the "sounds" setting has changed. Folder listings are
 * cached per kind, and clear drops both caches. Missing package and category files are logged and
 * reported to the user.
 */
#include "pacenotes/config/DefinitionFiles.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>

#include "core/DirList.h"
#include "core/Exception.h"
#include "core/FilePath.h"
#include "core/Ini.h"
#include "core/LanguageStrings.h"
#include "core/MessageReporter.h"
#include "core/Settings.h"
#include "pacenotes/Log.h"
#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/config/DefinitionIniReader.h"

namespace rbr::pacenotes::config {

namespace {

constexpr const char* kOrigin = "rbr::pacenotes::config::DefinitionFiles::read()";

// A file listed in a section: the name part of the section's name and the key's value.
struct ListedFile {
    // The second part of the split section name, which readCategory receives as the category name.
    std::string section;
    std::string path;
};

// Values of the keys beginning with "file" (any case) of every section of the given type, in order.
std::vector<ListedFile> listedFiles(const std::string& file, const char* type) {
    std::vector<ListedFile> entries;
    for (const std::string& section : ini::listSections(file)) {
        auto parts = splitSectionName(section);
        // Sections whose names do not split, or whose first part is another type, are skipped.
        if (!parts || parts->first != type) continue;
        for (const std::string& key : ini::listKeys(file, section)) {
            // Any key starting with "file" in any letter case counts, such as "File1". Keys with
            // empty values are dropped.
            if (!boost::algorithm::istarts_with(key, "file", std::locale::classic())) continue;
            std::string value = ini::readText(file, section, key, "");
            if (!value.empty()) entries.push_back({parts->second, std::move(value)});
        }
    }
    return entries;
}

}  // namespace

void reportMissingFile(const std::string& name) {
    messageReporter().show(translate("ReadDefinitionIniFile", mainStringsFile()),
                           translate("FileDontExist", mainStringsFile()) + ": " + name);
}

DefinitionFiles& DefinitionFiles::instance() {
    static DefinitionFiles files;
    return files;
}

std::string DefinitionFiles::folder(uint32_t kind) {
    if (kind == ids::PacenotesFile) return configFolder() + "pacenotes\\";
    if (kind == ids::RangesFile) return configFolder() + "ranges\\";
    return {};
}

// The result is cached even when empty after a failed listing, so that folder is not listed again
// until clear. The returned reference points into the map and stays valid until the map is
// cleared.
const std::vector<std::string>& DefinitionFiles::listFiles(uint32_t kind) {
    auto found = catalogue_.find(kind);
    if (found != catalogue_.end()) return found->second;
    std::vector<std::string> names;
    const std::string dir = folder(kind);
    if (!dir.empty()) {
        try {
            io::DirList list(dir + "*.ini");
            for (const FilePath& entry : list.entries()) names.push_back(entry.name);
        } catch (const std::exception& e) {
            logLine("rbr::pacenotes::config::DefinitionFiles::listFiles()", "cannot list ", dir, ": ", e.what());
            // A listing that fails partway keeps none of its names.
            names.clear();
        }
    }
    return catalogue_.emplace(kind, std::move(names)).first->second;
}

bool DefinitionFiles::exists(uint32_t kind, const std::string& name) const {
    const std::string dir = folder(kind);
    // An unknown kind or an empty name never exists.
    if (dir.empty() || name.empty()) return false;
    return ini::fileExists(dir + name);
}

void DefinitionFiles::read(uint32_t kind, const std::string& file, PaceNoteDefinitions& out) {
    // A set file that does not exist adds nothing and is not reported.
    if (!exists(kind, file)) return;
    // A new "sounds" setting takes effect at the next read: cached definitions hold the old samples.
    const std::string sounds = SoundsSetting().read();
    // The cached categories hold samples of the previous package, so all of them are read again.
    if (sounds != categoriesSounds_) {
        categories_.clear();
        categoriesSounds_ = sounds;
    }
    const std::string dir = folder(kind);
    for (const ListedFile& listed : listedFiles(dir + file, "PACKAGE")) {
        const std::string& packageEntry = listed.path;
        // Package paths are relative to the kind's folder, and category paths to the package's own
        // folder.
        const std::string package = FilePath::join(dir, packageEntry);
        if (!ini::fileExists(package)) {
            logLine(kOrigin, "package file ", package, " does not exist");
            reportMissingFile(packageEntry);
            continue;
        }
        const std::string packageFolder = FilePath(package).directory;
        for (const ListedFile& category : listedFiles(package, "CATEGORY"))
            readCategory(kind, FilePath::join(packageFolder, category.path), category.section, out);
    }
}

void DefinitionFiles::readCategory(uint32_t kind, const std::string& path, const std::string& category,
                                   PaceNoteDefinitions& out) {
    if (!ini::fileExists(path)) {
        logLine(kOrigin, "category file ", path, " does not exist");
        reportMissingFile(path);
        return;
    }
    // With a lower-case key, paths that differ only in letter case share one entry and are read
    // once.
    auto key = std::make_pair(kind, boost::to_lower_copy(path, std::locale::classic()));
    auto cached = categories_.find(key);
    if (cached == categories_.end()) {
        PaceNoteDefinitions definitions;
        if (kind == ids::RangesFile) {
            // The ranges reader gets an empty category name, while the pace-notes reader gets the
            // section's name.
            RangesIniReader(definitions).readFile(path, std::string());
        } else {
            PaceNotesIniReader(definitions).readFile(path, category);
        }
        cached = categories_.emplace(std::move(key), std::move(definitions)).first;
    }
    // Each call appends copies of the cached definitions, so a category named twice adds its
    // definitions twice.
    out.insert(out.end(), cached->second.begin(), cached->second.end());
}

void DefinitionFiles::clear() {
    catalogue_.clear();
    categories_.clear();
    // Clearing the remembered setting makes the next read compare against an empty value.
    categoriesSounds_.clear();
}

}  // namespace rbr::pacenotes::config
