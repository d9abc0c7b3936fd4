#pragma once
// Modules of the running process (the host executable, loaded libraries).
#include <string>

namespace rbr::platform {

using ModuleHandle = void*;

// Like GetModuleHandleA: null name gives the main program; a module is matched by its file name
// ignoring letter case. Null when the process has no such module. A stand-in, when set, is asked first.
ModuleHandle moduleHandle(const char* name);

// A program that plays the host itself, in memory of its own (the unit tests' fake host), stands in
// for the process's modules: moduleHandle gives what it returns for a name, unless that is null.
using ModuleStandIn = ModuleHandle (*)(const char* name);

namespace detail {
inline ModuleStandIn moduleStandIn = nullptr;
inline unsigned moduleStandInChanges = 0;
}  // namespace detail

// Null removes the stand-in. Every call counts as a change, also one that sets the same stand-in.
inline void setModuleStandIn(ModuleStandIn standIn) {
    detail::moduleStandIn = standIn;
    ++detail::moduleStandInChanges;
}
// How often the stand-in changed: a module address kept from before a change may be stale.
inline unsigned moduleStandInChanges() { return detail::moduleStandInChanges; }

// Like GetModuleFileNameA with a 260-character buffer: the full path of the module (null = main program).
std::string moduleFileName(ModuleHandle module);

}  // namespace rbr::platform
