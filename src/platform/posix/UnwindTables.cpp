#include "platform/UnwindTables.h"

namespace rbr::platform {

// ELF modules find their frames through the loader's list of loaded objects.
bool keepOwnUnwindTables() { return true; }

}  // namespace rbr::platform
