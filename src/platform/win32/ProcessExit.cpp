/*
 * Pins the module holding this code against unloading; true only if that worked and the module is
 * a library rather than the executable.
 */
#include "platform/ProcessExit.h"

#include <windows.h>

namespace rbr::platform {
bool pinOwnModule() {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
    return GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&pinOwnModule), &module) &&
           module != GetModuleHandleW(nullptr);
}
}  // namespace rbr::platform
