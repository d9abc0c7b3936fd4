#pragma once
// Modules of the running process (the host executable, loaded libraries).
#include <string>

namespace rbr::platform {

using ModuleHandle = void*;

// Like GetModuleHandleA: null name gives the main program; a module is matched by its file name
// ignoring letter case. Null when the process has no such module.
ModuleHandle moduleHandle(const char* name);

// Like GetModuleFileNameA with a 260-character buffer: the full path of the module (null = main program).
std::string moduleFileName(ModuleHandle module);

}  // namespace rbr::platform
