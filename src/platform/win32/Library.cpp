/*
 * Windows versions of dynamic-library loading and symbol lookup, executable memory blocks and
 * handle closing; a ModuleHandle is treated as an HMODULE.
 */
#include "platform/Library.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace rbr::platform {

ModuleHandle loadLibrary(const char* path) { return path ? LoadLibraryW(win32::widePath(path).c_str()) : nullptr; }

void freeLibrary(ModuleHandle module) { FreeLibrary(static_cast<HMODULE>(module)); }

void* procedureAddress(ModuleHandle module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void* procedureAddress(ModuleHandle module, uint16_t ordinal) {
    // MAKEINTRESOURCEA puts the ordinal in the pointer's low word, which GetProcAddress reads as
    // an export number instead of a name.
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), MAKEINTRESOURCEA(ordinal)));
}

void* allocateExecutable(size_t size) {
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
}

void releaseExecutable(void* block, size_t) {
    // MEM_RELEASE frees the whole block reserved by allocateExecutable and requires a size of
    // zero.
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

void closeHandle(void* handle) {
    if (handle) CloseHandle(handle);
}

}  // namespace rbr::platform
