/*
 * Lists a folder's entries that match a wildcard. findFirst splits the pattern into folder and
 * wildcard, opens the folder with its case resolved and returns a heap search that already holds
 * the first match. findNext continues the same readdir stream, and findClose ends it. Errors are
 * errno values, with ENOENT for no match.
 */
#include "platform/FileFind.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/PathCase.h"

namespace rbr::platform {

struct FindSearch {
    DIR* dir;
    std::string wildcard;
};

namespace {

bool nextMatch(FindSearch* search, FindEntry& entry) {
    // "." and ".." come from readdir like any other name and are listed when the wildcard matches
    // them.
    while (dirent* d = readdir(search->dir)) {
        if (!posix::wildcardMatch(search->wildcard, d->d_name)) continue;
        entry.name = d->d_name;
        struct stat st;
        // fstatat follows links, so a link to a folder reports as a folder and takes its size from
        // the target.
        if (fstatat(dirfd(search->dir), d->d_name, &st, 0) == 0) {
            entry.directory = S_ISDIR(st.st_mode);
            entry.size = entry.directory ? 0 : uint64_t(st.st_size);
        } else {  // a dangling link
            entry.directory = false;
            entry.size = 0;
        }
        return true;
    }
    return false;
}

}  // namespace

FindSearch* findFirst(const char* pattern, FindEntry& entry, int& error) {
    if (!pattern) {
        error = EINVAL;
        return nullptr;
    }
    std::string text = posix::slashes(pattern);
    size_t sep = text.rfind('/');
    std::string folder = sep == std::string::npos ? "." : sep == 0 ? "/" : text.substr(0, sep);
    std::string wildcard = sep == std::string::npos ? text : text.substr(sep + 1);
    // A pattern ending in a separator names no entry.
    if (wildcard.empty()) {
        error = ENOENT;
        return nullptr;
    }
    DIR* dir = opendir(posix::resolveCase(folder.c_str()).c_str());
    if (!dir) {
        // A folder part that names a file is a folder that does not exist.
        error = errno == ENOTDIR ? ENOENT : errno;
        return nullptr;
    }
    auto* search = new FindSearch{dir, std::move(wildcard)};
    if (!nextMatch(search, entry)) {
        // With no match the search is released here, so the caller gets null and has nothing to
        // close.
        findClose(search);
        error = ENOENT;
        return nullptr;
    }
    return search;
}

bool findNext(FindSearch* search, FindEntry& entry) { return search && nextMatch(search, entry); }

void findClose(FindSearch* search) {
    if (!search) return;
    closedir(search->dir);
    delete search;
}

int errorNotFound() { return ENOENT; }

std::string errorText(int error) { return std::strerror(error); }

}  // namespace rbr::platform
