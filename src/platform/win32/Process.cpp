/*
 * Current process and thread identifiers from the system.
 */
#include "platform/Process.h"

#include <windows.h>

namespace rbr::platform {

uint32_t processId() { return GetCurrentProcessId(); }
uint32_t threadId() { return GetCurrentThreadId(); }

}  // namespace rbr::platform
