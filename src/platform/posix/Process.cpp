/*
 * Returns the posix process and thread ids, cast to 32 bits.
 */
#include "platform/Process.h"

#include <unistd.h>

namespace rbr::platform {

uint32_t processId() { return uint32_t(getpid()); }
uint32_t threadId() { return uint32_t(gettid()); }

}  // namespace rbr::platform
