#include "platform/ProcessExit.h"

#include <dlfcn.h>

namespace rbr::platform {
// A second reference with RTLD_NODELETE: the loader never unmaps the module, whatever dlclose the host makes.
bool pinOwnModule() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&pinOwnModule), &info) || !info.dli_fname) return false;
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}
}  // namespace rbr::platform
