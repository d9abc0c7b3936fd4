#pragma once
// The two fix-ups that make a copy of a PE image usable at another address: imports and base relocations.
// Both read the original values from the file and write into the copy, so they work on any bytes,
// whether the copy runs in this process or not.
#include <cstdint>

#include "core/exe/PeImage.h"

namespace rbr::util::mem {

// Finds the modules and procedures an image imports (the system loader, or a stand-in in tests).
class ImportResolver {
public:
    virtual ~ImportResolver() = default;
    // A loaded module of that name, loading it if needed; null when it cannot be had.
    virtual void* module(const char* name) = 0;
    virtual void* procedure(void* module, const char* name) = 0;
    virtual void* procedure(void* module, uint16_t ordinal) = 0;
};

// Marker written over each import descriptor's time stamp once its table is resolved.
inline constexpr uint32_t kResolvedImportMarker = 0xCDC31337;

// Copy laid out as in memory: rva r lives at bytes + r; `base` is the address the copy runs at.
struct ImageCopy {
    uint8_t* bytes;
    uint64_t base;
    uint32_t size;
};

// Writes each imported procedure's address into the copy's import address table and marks the
// descriptor (first field = the module's handle, time stamp = kResolvedImportMarker). False when a
// module or procedure cannot be had or a table lies outside the file or the copy.
bool resolveImports(const PeImage& file, const ImageCopy& copy, ImportResolver& resolver);

// Applies the base relocations for `copy.base` (type 3, and type 10 in PE32+ images). A value that
// would point outside [base, base + size] prints "out of reach: *pdw = 0x%08x" with the file's value
// and fails; so does a block with page 0 or a size below 8.
bool applyRelocations(const PeImage& file, const ImageCopy& copy);

}  // namespace rbr::util::mem
