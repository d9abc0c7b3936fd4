/*
 * Creates a uniquely named folder under the system temp folder and makes it the host folder,
 * clearing the process-wide caches when it is set up and again when it is torn down. Relative
 * paths are mapped under it with '\' turned into '/'.
 */
#include "TempGameFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/LanguageStrings.h"
#include "core/Settings.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteNumbers.h"
#include "pacenotes/config/DefinitionFiles.h"

namespace testsupport {

void resetProcessCaches() {
    rbr::LanguageStrings::instance().clear();
    rbr::pacenotes::config::DefinitionFiles::instance().clear();
    rbr::pacenotes::PaceNoteIds::instance().reset();
    rbr::pacenotes::PaceNoteModifiers::instance().reset();
    rbr::pacenotes::PaceNoteNumbers::instance().reset();
}

TempGameFolder::TempGameFolder() {
    // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own writable buffer.
    std::string templ = (std::filesystem::temp_directory_path() / "korvane-game-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temp folder");
    path_ = templ;
    rbr::setHostFolder(path_);
    resetProcessCaches();
}

TempGameFolder::~TempGameFolder() {
    rbr::setHostFolder("");
    resetProcessCaches();
    // Error codes keep the destructor from throwing, e.g. when the folder is already gone.
    std::error_code ignored;
    // A test may have taken rights away to make writes fail.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

// "config\\a.ini" becomes path_ + "/config/a.ini"; relative is taken by value so it can be
// rewritten.
std::string TempGameFolder::file(std::string relative) const {
    for (char& c : relative)
        if (c == '\\') c = '/';
    return path_ + "/" + relative;
}

void TempGameFolder::write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path target = file(relative);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << text;
}

// A missing file gives an empty string, because the stream has nothing to copy.
std::string TempGameFolder::read(const std::string& relative) const {
    std::ifstream in(file(relative), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool TempGameFolder::exists(const std::string& relative) const { return std::filesystem::exists(file(relative)); }

void TempGameFolder::makeFolder(const std::string& relative) const {
    std::filesystem::create_directories(file(relative));
}

}  // namespace testsupport
