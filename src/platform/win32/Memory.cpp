/*
 * Changes page protection through VirtualProtect using the program's own Protection values. It
 * translates the wanted value to a PAGE_ constant and the previous setting back. The reverse
 * mapping folds the copy-on-write kinds into the matching writable ones.
 */
#include "platform/Memory.h"

#include <windows.h>

namespace rbr::platform {
namespace {

DWORD toWindows(Protection p) {
    switch (p) {
        case Protection::NoAccess: return PAGE_NOACCESS;
        case Protection::ReadOnly: return PAGE_READONLY;
        case Protection::ReadWrite: return PAGE_READWRITE;
        case Protection::Execute: return PAGE_EXECUTE;
        case Protection::ReadExecute: return PAGE_EXECUTE_READ;
        case Protection::ReadWriteExecute: return PAGE_EXECUTE_READWRITE;
    }
    // An out-of-range value gives 0, which protectMemory refuses before calling the system.
    return 0;
}

Protection fromWindows(DWORD p) {
    switch (p & 0xFF) {  // without the guard and caching modifiers
        case PAGE_READONLY: return Protection::ReadOnly;
        case PAGE_READWRITE:
        case PAGE_WRITECOPY: return Protection::ReadWrite;
        case PAGE_EXECUTE: return Protection::Execute;
        case PAGE_EXECUTE_READ: return Protection::ReadExecute;
        case PAGE_EXECUTE_READWRITE:
        case PAGE_EXECUTE_WRITECOPY: return Protection::ReadWriteExecute;
        // Anything else, including PAGE_NOACCESS, reads as NoAccess.
        default: return Protection::NoAccess;
    }
}

}  // namespace

bool protectMemory(void* address, size_t size, Protection protection, Protection& previous) {
    DWORD wanted = toWindows(protection);
    DWORD old = 0;
    // A zero size still changes the page holding address, because one byte is asked for.
    if (!wanted || !VirtualProtect(address, size ? size : 1, wanted, &old)) return false;
    previous = fromWindows(old);
    return true;
}

}  // namespace rbr::platform
