#pragma once
// Files and/or folders matching a wildcard pattern, optionally recursing with the same wildcard.
#include <string>
#include <vector>

#include "core/FilePath.h"

namespace rbr::io {

struct DirListOptions {
    bool recursive = false;
    bool listDirectories = false;
    bool listFiles = true;
    std::string pattern;             // a folder, a separator and a wildcard, e.g. "config\*.ini"
    std::vector<FilePath> excluded;  // names skipped at every level, compared ignoring case
};

class DirList {
public:
    explicit DirList(DirListOptions options) : options_(std::move(options)) {}
    explicit DirList(const std::string& pattern) { options_.pattern = pattern; }

    // Lists on the first call; then returns the same results.
    const std::vector<FilePath>& entries();

    // Directory order, depth first, a folder's own entry before its contents. Throws rbr::Exception
    // when the search cannot start for any reason but "not found".
    void readDir();

    const DirListOptions& options() const { return options_; }

private:
    bool isExcluded(const std::string& name) const;

    DirListOptions options_;
    std::vector<FilePath> results_;
    bool done_ = false;
};

}  // namespace rbr::io
