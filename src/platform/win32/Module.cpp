#include "platform/Module.h"

#include <windows.h>

namespace rbr::platform {

ModuleHandle moduleHandle(const char* name) {
    if (detail::moduleStandIn)
        if (ModuleHandle standIn = detail::moduleStandIn(name)) return standIn;
    return GetModuleHandleA(name);
}

std::string moduleFileName(ModuleHandle module) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(static_cast<HMODULE>(module), path, sizeof path);
    if (n >= sizeof path) n = sizeof path - 1;  // cut short (older systems leave it unterminated)
    return std::string(path, n);
}

}  // namespace rbr::platform
