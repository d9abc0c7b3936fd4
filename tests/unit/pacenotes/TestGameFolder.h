/*
 * Creates a unique temporary folder, points the host folder setting at it and empties the
 * pace-note caches. The destructor points the host folder away, empties the caches again and
 * deletes the folder together with everything written into it. The write helpers place files
 * relative to that folder.
 */
#pragma once
// A throw-away game folder for the pace-note tests: the host folder points at it while it lives, and
// every process-wide cache of the pace-note code starts empty.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/Settings.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteNumbers.h"
#include "pacenotes/config/DefinitionFiles.h"
#include "pacenotes/config/LanguageStrings.h"

namespace pntest {

// Empties the language strings and definition files, and returns the identifier, modifier and
// number tables to their built-in entries.
inline void resetPaceNoteState() {
    rbr::pacenotes::config::LanguageStrings::instance().clear();
    rbr::pacenotes::config::DefinitionFiles::instance().clear();
    rbr::pacenotes::PaceNoteIds::instance().reset();
    rbr::pacenotes::PaceNoteModifiers::instance().reset();
    rbr::pacenotes::PaceNoteNumbers::instance().reset();
}

class TestGameFolder {
public:
    TestGameFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "korvane-pn-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the
        // folder. On failure the constructor throws, so there is no object to clean up.
        if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temp folder");
        root_ = templ;
        rbr::setHostFolder(root_.string());
        resetPaceNoteState();
    }
    ~TestGameFolder() {
        rbr::setHostFolder("");
        resetPaceNoteState();
        // Errors from remove_all go into this code rather than being thrown from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // Copies are deleted so a single object owns and removes the folder.
    TestGameFolder(const TestGameFolder&) = delete;
    TestGameFolder& operator=(const TestGameFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

    // relative uses '/'; folders are created as needed.
    void write(const std::string& relative, const std::string& text) const {
        auto file = path(relative);
        std::filesystem::create_directories(file.parent_path());
        // Binary mode writes the text unchanged, and an existing file is overwritten.
        std::ofstream(file, std::ios::binary) << text;
    }
    void writeConfig(const std::string& relative, const std::string& text) const {
        // Config and language files live under fixed subfolders of the game folder.
        write("Plugins/Korvane/config/" + relative, text);
    }
    void writeLanguage(const std::string& relative, const std::string& text) const {
        write("Plugins/Korvane/language/english/" + relative, text);
    }

private:
    std::filesystem::path root_;
};

}  // namespace pntest
