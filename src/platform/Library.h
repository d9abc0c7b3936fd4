#pragma once
// Loading libraries by path and asking them for procedures; executable memory of one's own
// (LoadLibraryA / GetProcAddress / VirtualAlloc, dlopen / dlsym / mmap).
#include <cstddef>
#include <cstdint>

#include "platform/Module.h"

namespace rbr::platform {

ModuleHandle loadLibrary(const char* path);  // null on failure
void freeLibrary(ModuleHandle module);
void* procedureAddress(ModuleHandle module, const char* name);
void* procedureAddress(ModuleHandle module, uint16_t ordinal);  // null where ordinals do not exist

// Fresh zeroed read-write-execute memory (reserved and committed), null on failure.
void* allocateExecutable(size_t size);
void releaseExecutable(void* block, size_t size);

// CloseHandle for a handle a loaded image created; null is ignored.
void closeHandle(void* handle);

}  // namespace rbr::platform
