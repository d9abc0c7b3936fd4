/*
 * Finds a loaded module by name and reads a module's full path as UTF-8.
 */
#include "platform/Module.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace rbr::platform {

ModuleHandle moduleHandle(const char* name) {
    // A hook set in detail may answer a name first; a null answer falls back to GetModuleHandleA.
    if (detail::moduleStandIn)
        if (ModuleHandle standIn = detail::moduleStandIn(name)) return standIn;
    return GetModuleHandleA(name);
}

std::string moduleFileName(ModuleHandle module) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(static_cast<HMODULE>(module), path, MAX_PATH);
    // A result of MAX_PATH means truncation, so the length is held one below the buffer size.
    if (n >= MAX_PATH) n = MAX_PATH - 1;  // cut short (older systems leave it unterminated)
    return win32::utf8(path, n);
}

}  // namespace rbr::platform
