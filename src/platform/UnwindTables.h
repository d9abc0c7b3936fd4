#pragma once
// The module's exceptions must not depend on what else the process has loaded. A 32-bit mingw module
// unwinds with DWARF-2 tables, and its start-up hands them to a libgcc_s_dw2-1.dll that is already in
// the process (another mod, a wrapper DLL) rather than to the unwinder linked into the module, which
// then finds no frame of its own and ends the process at the first throw.
namespace rbr::platform {

// At load, before anything throws: gives the module's tables to its own unwinder as well, where the
// start-up gave them elsewhere, and takes them back when the module goes. False when they were
// missing and could not be given; true everywhere else (other builds have nothing to do).
bool keepOwnUnwindTables();

}  // namespace rbr::platform
