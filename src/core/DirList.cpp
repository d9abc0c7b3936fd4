/*
 * Lists the entries matching one wildcard pattern with the platform's find-first/find-next search,
 * once per object: entries() runs readDir on its first call and then returns the kept vector.
 * Recursion makes a child DirList for each subfolder, with the same options and the original
 * wildcard, and appends its results after the folder's own entry.
 */
#include "core/DirList.h"

#include <boost/algorithm/string/predicate.hpp>
#include <memory>

#include "core/Exception.h"
#include "core/LogLine.h"
#include "platform/FileFind.h"

namespace rbr::io {

namespace {
// Lets the unique_ptr close the search when readDir returns, or when a child listing throws.
struct SearchCloser {
    void operator()(platform::FindSearch* search) const { platform::findClose(search); }
};
}  // namespace

const std::vector<FilePath>& DirList::entries() {
    // done_ is set before reading, so if readDir throws, a later call returns whatever was
    // gathered and does not retry.
    if (!done_) {
        done_ = true;
        readDir();
    }
    return results_;
}

bool DirList::isExcluded(const std::string& name) const {
    for (const auto& excluded : options_.excluded)
        if (boost::iequals(excluded.name, name)) return true;
    return false;
}

void DirList::readDir() {
    results_.clear();
    const std::string& pattern = options_.pattern;

    platform::FindEntry entry;
    int error = 0;
    std::unique_ptr<platform::FindSearch, SearchCloser> search(platform::findFirst(pattern.c_str(), entry, error));
    if (!search) {
        // A pattern that matches nothing gives an empty list, not an error.
        if (error == platform::errorNotFound()) return;
        const std::string message = "scan dir failed: " + pattern + " errno: " + std::to_string(error) + " - " +
                                    platform::errorText(error);
        LogLine log;
        if (log.enabled) {
            log << "rbr::io::DirList::readDir()" << " - " << message;
            log.commit();
        }
        throw Exception("rbr::io::DirList::readDir()", message);
    }

    // For example, "config\*.ini" gives folder "config" and wildcard "*.ini"; a pattern with no
    // separator keeps the whole pattern as its wildcard.
    const auto cut = pattern.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut);
    const std::string wildcard = cut == std::string::npos ? pattern : pattern.substr(cut + 1);

    do {
        if (entry.name == "." || entry.name == "..") continue;
        const FilePath path(FilePath::join(folder, entry.name));
        if (!options_.excluded.empty() && isExcluded(entry.name)) continue;
        if (entry.directory) {
            if (options_.listDirectories) results_.push_back(path);
            // A pattern ending in a separator has an empty wildcard and never recurses; otherwise
            // "config\sub" searches "config\sub\*.ini".
            if (options_.recursive && !wildcard.empty()) {
                DirListOptions childOptions = options_;
                childOptions.pattern = path.text() + "\\" + wildcard;
                DirList child(std::move(childOptions));
                const auto& childResults = child.entries();
                results_.insert(results_.end(), childResults.begin(), childResults.end());
            }
        } else if (options_.listFiles) {
            results_.push_back(path);
        }
    } while (platform::findNext(search.get(), entry));
}

}  // namespace rbr::io
