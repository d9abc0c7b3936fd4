#pragma once
// Wildcard file search (the run-time library's find-first/find-next).
#include <cstdint>
#include <string>

namespace rbr::platform {

struct FindEntry {
    std::string name;       // file name only
    bool directory = false;
    uint64_t size = 0;
};

struct FindSearch;  // opaque

// Starts a search for pattern (a folder, a separator and a wildcard of '*' and '?', matched ignoring
// letter case). Returns null on failure and sets error to an errno value (ENOENT when nothing matches
// or the folder does not exist).
FindSearch* findFirst(const char* pattern, FindEntry& entry, int& error);
bool findNext(FindSearch* search, FindEntry& entry);
void findClose(FindSearch* search);

// errno value of "not found" and the system's text for an errno value.
int errorNotFound();
std::string errorText(int error);

}  // namespace rbr::platform
