/*
 * Loads shared objects and looks up their symbols through dlopen and dlsym, and hands out
 * anonymous read-write-execute memory with mmap.
 */
#include "platform/Library.h"

#include <dlfcn.h>
#include <sys/mman.h>

namespace rbr::platform {

ModuleHandle loadLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }

void freeLibrary(ModuleHandle module) {
    if (module) dlclose(module);
}

void* procedureAddress(ModuleHandle module, const char* name) { return dlsym(module, name); }

// Lookup by ordinal has no dlsym counterpart, so it always finds nothing.
void* procedureAddress(ModuleHandle, uint16_t) { return nullptr; }

void* allocateExecutable(size_t size) {
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

// munmap needs the size the block was allocated with.
void releaseExecutable(void* block, size_t size) {
    if (block) munmap(block, size);
}

// No system handles exist here for a PE image's start-up to have made.
void closeHandle(void*) {}

}  // namespace rbr::platform
