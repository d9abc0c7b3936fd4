#include "platform/UnwindTables.h"

#if defined(__i386__) && !defined(__SEH__) && !defined(__USING_SJLJ_EXCEPTIONS__)

#include <windows.h>

#include <cstdint>
#include <cstdlib>

// The unwinder linked into this module (static libgcc): its registry of frame tables and its lookup.
extern "C" {
struct dwarf_eh_bases {
    void* tbase;
    void* dbase;
    void* func;
};
void __register_frame_info(const void* begin, void* object);
void* __deregister_frame_info(const void* begin);
const void* _Unwind_Find_FDE(void* pc, dwarf_eh_bases* bases);
extern IMAGE_DOS_HEADER __ImageBase;
}

namespace rbr::platform {

namespace {

// An empty piece of this module's .eh_frame section: the section is found by its address, as its name
// is too long for the headers in memory.
__attribute__((used, section(".eh_frame"), aligned(4))) const char ownFrameMark[0] = {};

// The registry's record of one table (libgcc's struct object, a few pointers); larger than it needs.
void* ownObject[16];
const uint8_t* ownTables = nullptr;

bool ownUnwinderKnows(const void* code) {
    dwarf_eh_bases bases{};
    return _Unwind_Find_FDE(const_cast<void*>(code), &bases) != nullptr;
}

// The start of this module's section holding `inside`, or null.
const uint8_t* sectionOf(const void* inside) {
    const auto* base = reinterpret_cast<const uint8_t*>(&__ImageBase);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + __ImageBase.e_lfanew);
    const uintptr_t at = reinterpret_cast<uintptr_t>(inside) - reinterpret_cast<uintptr_t>(base);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section)
        if (at >= section->VirtualAddress && at < section->VirtualAddress + section->Misc.VirtualSize)
            return base + section->VirtualAddress;
    return nullptr;
}

void dropOwnTables() {
    if (ownTables) __deregister_frame_info(ownTables);
    ownTables = nullptr;
}

}  // namespace

bool keepOwnUnwindTables() {
    const void* code = reinterpret_cast<const void*>(&keepOwnUnwindTables);
    if (ownTables || ownUnwinderKnows(code)) return true;
    // The whole section, from its first record: the start-up's tables began a little later.
    ownTables = sectionOf(ownFrameMark);
    if (!ownTables) return false;
    __register_frame_info(ownTables, ownObject);
    if (!ownUnwinderKnows(code)) {
        dropOwnTables();
        return false;
    }
    // After the module's static objects are gone, before the start-up takes its own registration back.
    std::atexit(&dropOwnTables);
    return true;
}

}  // namespace rbr::platform

#else

namespace rbr::platform {

// Table-based (SEH) unwinding finds every module's frames through the system.
bool keepOwnUnwindTables() { return true; }

}  // namespace rbr::platform

#endif
