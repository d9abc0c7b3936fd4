/*
 * Wraps the C run-time's wide file search behind an opaque heap-allocated FindSearch. findFirst
 * opens the search and fills the first entry, findNext fills each later one until it returns
 * false, and findClose ends the search and frees the object. Errors are errno values, and ENOENT
 * marks a pattern that matched nothing.
 */
#include "platform/FileFind.h"

#include <io.h>

#include <cerrno>
#include <cstring>

#include "platform/win32/WideText.h"

namespace rbr::platform {

struct FindSearch {
    intptr_t handle;
};

namespace {

// Names come in UTF-16 and go out as UTF-8: the system code page would lose what it cannot spell.
void fill(const _wfinddatai64_t& data, FindEntry& entry) {
    entry.name = win32::utf8(data.name, wcslen(data.name));
    entry.directory = (data.attrib & _A_SUBDIR) != 0;
    // Directories report size zero, whatever the run-time gives.
    entry.size = entry.directory ? 0 : uint64_t(data.size);
}

}  // namespace

FindSearch* findFirst(const char* pattern, FindEntry& entry, int& error) {
    if (!pattern) {
        error = EINVAL;
        return nullptr;
    }
    _wfinddatai64_t data;
    intptr_t handle = _wfindfirsti64(win32::widePath(pattern).c_str(), &data);
    if (handle == -1) {
        error = errno;
        return nullptr;
    }
    fill(data, entry);
    return new FindSearch{handle};
}

bool findNext(FindSearch* search, FindEntry& entry) {
    _wfinddatai64_t data;
    // False both after the last match and for a null search.
    if (!search || _wfindnexti64(search->handle, &data) != 0) return false;
    fill(data, entry);
    return true;
}

void findClose(FindSearch* search) {
    if (!search) return;
    _findclose(search->handle);
    delete search;
}

int errorNotFound() { return ENOENT; }

std::string errorText(int error) { return std::strerror(error); }

}  // namespace rbr::platform
