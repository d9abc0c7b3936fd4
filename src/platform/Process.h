/*
 * Identifiers of the running process and of the calling thread.
 */
#pragma once
#include <cstdint>

namespace rbr::platform {

uint32_t processId();
uint32_t threadId();

}  // namespace rbr::platform
