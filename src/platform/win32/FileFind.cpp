#include "platform/FileFind.h"

#include <io.h>

#include <cerrno>
#include <cstring>

#include "platform/Files.h"

namespace rbr::platform {

struct FindSearch {
    intptr_t handle;
};

namespace {

void fill(const _finddatai64_t& data, FindEntry& entry) {
    entry.name = data.name;
    entry.directory = (data.attrib & _A_SUBDIR) != 0;
    entry.size = entry.directory ? 0 : uint64_t(data.size);
}

}  // namespace

FindSearch* findFirst(const char* pattern, FindEntry& entry, int& error) {
    if (!pattern) {
        error = EINVAL;
        return nullptr;
    }
    _finddatai64_t data;
    intptr_t handle = _findfirsti64(nativePath(pattern).c_str(), &data);
    if (handle == -1) {
        error = errno;
        return nullptr;
    }
    fill(data, entry);
    return new FindSearch{handle};
}

bool findNext(FindSearch* search, FindEntry& entry) {
    _finddatai64_t data;
    if (!search || _findnexti64(search->handle, &data) != 0) return false;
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
