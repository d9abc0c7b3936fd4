/*
 * Changes the protection of a memory range with mprotect and reports the protection it had before.
 * The old value is read from /proc/self/maps, because posix has no call that returns it. The range
 * is widened to whole pages first.
 */
#include "platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace rbr::platform {
namespace {

int toPosix(Protection p) {
    switch (p) {
        case Protection::NoAccess: return PROT_NONE;
        case Protection::ReadOnly: return PROT_READ;
        case Protection::ReadWrite: return PROT_READ | PROT_WRITE;
        case Protection::Execute: return PROT_EXEC;
        case Protection::ReadExecute: return PROT_READ | PROT_EXEC;
        case Protection::ReadWriteExecute: return PROT_READ | PROT_WRITE | PROT_EXEC;
    }
    // Reached only for a value outside the enumeration; protectMemory then refuses.
    return -1;
}

Protection fromPermissions(const char* perms) {
    // perms is the mapping's four-letter field, such as "r-xp"; the fourth letter, private or
    // shared, is ignored.
    bool r = perms[0] == 'r', w = perms[1] == 'w', x = perms[2] == 'x';
    if (x) return w ? Protection::ReadWriteExecute : r ? Protection::ReadExecute : Protection::Execute;
    if (w) return Protection::ReadWrite;
    return r ? Protection::ReadOnly : Protection::NoAccess;
}

// The protection of the mapping that holds address, from /proc/self/maps.
bool currentProtection(uintptr_t address, Protection& protection) {
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return false;
    bool found = false;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long start = 0, end = 0;
        char perms[5] = {};
        // A line reads "start-end perms ..." in hex; the first mapping whose half-open range holds
        // the address decides.
        if (std::sscanf(line, "%llx-%llx %4s", &start, &end, perms) == 3 && start <= address && address < end) {
            protection = fromPermissions(perms);
            found = true;
            break;
        }
        // Skip the rest of an over-long line.
        while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, maps)) {
        }
    }
    std::fclose(maps);
    return found;
}

}  // namespace

bool protectMemory(void* address, size_t size, Protection protection, Protection& previous) {
    int prot = toPosix(protection);
    if (prot < 0) return false;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(address) & ~(page - 1);
    // A zero size still covers the page that holds the address. With 4096-byte pages, address
    // 0x1ffe and size 4 give the pages from 0x1000 to 0x3000.
    const uintptr_t end = (reinterpret_cast<uintptr_t>(address) + (size ? size : 1) + page - 1) & ~(page - 1);
    Protection before;
    // Only the first page's old protection is reported, even when the range spans mappings with
    // different ones.
    if (!currentProtection(first, before)) return false;
    if (mprotect(reinterpret_cast<void*>(first), end - first, prot) != 0) return false;
    previous = before;
    return true;
}

}  // namespace rbr::platform

