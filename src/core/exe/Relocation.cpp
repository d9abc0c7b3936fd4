/*
 * Fixes up a copy of a PE image for its new address. resolveImports walks the import descriptors
 * and their thunk lists, asking an ImportResolver for each module and procedure. applyRelocations
 * walks the base relocation blocks. Every original value is read from the file through
 * fileValue(), and every result is written into the copy through store(), which checks it against
 * the copy's size; a failure at any step returns false.
 */
#include "core/exe/Relocation.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace rbr::util::mem {
namespace {

template <typename T>
bool fileValue(const PeImage& file, uint32_t rva, T& out) {
    const uint8_t* p = file.at(rva, sizeof(T));
    if (!p) return false;
    std::memcpy(&out, p, sizeof(T));
    return true;
}

template <typename T>
bool store(const ImageCopy& copy, uint64_t rva, T value) {
    // The rva is 64-bit, so rva + sizeof(T) cannot wrap; e.g. a 4-byte store at 0xFFC in a
    // 0x1000-byte copy fits, while one at 0xFFD fails.
    if (rva + sizeof(T) > copy.size) return false;
    std::memcpy(copy.bytes + rva, &value, sizeof(T));
    return true;
}

constexpr uint32_t kDescriptorSize = 20;

// One import descriptor's thunk list: the lookup table, or the address table when there is none.
bool resolveTable(const PeImage& file, const ImageCopy& copy, ImportResolver& resolver, void* module,
                  uint32_t lookup, uint32_t addresses) {
    const size_t width = file.is64() ? 8 : 4;
    // A thunk with this top bit set imports by ordinal, held in its low 16 bits. Otherwise the
    // thunk is the RVA of a 2-byte hint followed by the name.
    const uint64_t ordinalFlag = file.is64() ? (uint64_t(1) << 63) : (uint64_t(1) << 31);
    for (uint32_t i = 0;; ++i) {
        uint64_t thunk = 0;
        uint32_t thunk32 = 0;
        const uint32_t at = lookup + i * uint32_t(width);
        if (file.is64() ? !fileValue(file, at, thunk) : !fileValue(file, at, thunk32)) return false;
        if (!file.is64()) thunk = thunk32;
        // A zero thunk ends the list; a list whose terminator lies outside the file fails.
        if (thunk == 0) return true;
        void* proc = nullptr;
        if (thunk & ordinalFlag) {
            proc = resolver.procedure(module, uint16_t(thunk & 0xffff));
        } else {
            const char* name = file.stringAt(uint32_t(thunk) + 2);  // past the 2-byte hint
            if (!name) return false;
            proc = resolver.procedure(module, name);
        }
        if (!proc) return false;
        // The address slot matches the lookup entry by index; e.g. in PE32 with the address table
        // at 0x2000, entry 3 is written to 0x200C.
        const uint64_t slot = uint64_t(addresses) + uint64_t(i) * width;
        const uint64_t address = reinterpret_cast<uintptr_t>(proc);
        if (!(file.is64() ? store(copy, slot, address) : store(copy, slot, uint32_t(address)))) return false;
    }
}

}  // namespace

bool resolveImports(const PeImage& file, const ImageCopy& copy, ImportResolver& resolver) {
    if (file.imports().rva == 0) return true;
    // Descriptors are 20 bytes: lookup table at +0, time stamp at +4, module name at +12, address
    // table at +16.
    for (uint32_t at = file.imports().rva;; at += kDescriptorSize) {
        uint32_t lookup = 0, timeStamp = 0, nameRva = 0, addresses = 0;
        if (!fileValue(file, at, lookup) || !fileValue(file, at + 4, timeStamp) ||
            !fileValue(file, at + 12, nameRva) || !fileValue(file, at + 16, addresses))
            return false;
        // The list ends at a descriptor that has neither a time stamp nor a name.
        if (timeStamp == 0 && nameRva == 0) return true;
        const char* name = file.stringAt(nameRva);
        void* module = name ? resolver.module(name) : nullptr;
        if (!module) return false;
        // Thunks are read from the file, so names stay readable while the same RVAs in the copy
        // are overwritten. Without a lookup table, the file's address table supplies them.
        if (!resolveTable(file, copy, resolver, module, lookup ? lookup : addresses, addresses)) return false;
        if (!store(copy, at, uint32_t(reinterpret_cast<uintptr_t>(module))) ||
            !store(copy, at + 4, kResolvedImportMarker))
            return false;
    }
}

namespace {

constexpr uint16_t kHighLow = 3;
constexpr uint16_t kHighAdjust = 4;
constexpr uint16_t kDir64 = 10;

bool reachable(const ImageCopy& copy, uint64_t value) {
    return value >= copy.base && value <= copy.base + copy.size;
}

void reportOutOfReach(uint64_t value) {
    std::printf("out of reach: *pdw = 0x%08" PRIx64 "\n", value);
    std::fflush(stdout);
}

// One relocation entry at rva; false fails the whole copy.
bool relocate(const PeImage& file, const ImageCopy& copy, uint16_t type, uint32_t rva) {
    if (type == kHighLow) {
        uint32_t v = 0;
        if (!fileValue(file, rva, v)) return false;
        // E.g. preferred base 0x400000, copy at 0x10000000 and stored value 0x401234 give
        // 0x10001234.
        const uint32_t moved = uint32_t(v - uint32_t(file.preferredBase()) + uint32_t(copy.base));
        if (!reachable(copy, moved)) {
            reportOutOfReach(v);
            return false;
        }
        return store(copy, rva, moved);
    }
    if (type == kDir64 && file.is64()) {
        uint64_t v = 0;
        if (!fileValue(file, rva, v)) return false;
        const uint64_t moved = v - file.preferredBase() + copy.base;
        if (!reachable(copy, moved)) {
            reportOutOfReach(v);
            return false;
        }
        return store(copy, rva, moved);
    }
    return true;  // other types need nothing here
}

}  // namespace

bool applyRelocations(const PeImage& file, const ImageCopy& copy) {
    const PeDirectory& dir = file.relocations();
    const uint64_t end = uint64_t(dir.rva) + dir.size;
    // Each block is an 8-byte header (page RVA, block size) followed by 2-byte entries, with the
    // type in the top 4 bits and the offset in the page in the low 12; e.g. a block size of 0x10
    // carries 4 entries. The walk stops when fewer than 8 bytes remain in the directory.
    for (uint64_t block = dir.rva; dir.rva != 0 && block + 8 <= end;) {
        uint32_t page = 0, blockSize = 0;
        if (!fileValue(file, uint32_t(block), page) || !fileValue(file, uint32_t(block) + 4, blockSize))
            return false;
        // A zero block size would never advance the walk, so it ends the walk.
        if (blockSize == 0) break;
        if (page == 0 || blockSize < 8) return false;
        const uint32_t count = (blockSize - 8) / 2;
        for (uint32_t i = 0; i < count; ++i) {
            uint16_t entry = 0;
            if (!fileValue(file, uint32_t(block + 8 + 2 * i), entry)) return false;
            const uint16_t type = entry >> 12;
            if (type == kHighAdjust) {
                ++i;  // its second slot holds the low half of the adjustment
                continue;
            }
            if (!relocate(file, copy, type, page + (entry & 0xfff))) return false;
        }
        block += blockSize;
    }
    return true;
}

}  // namespace rbr::util::mem
