#pragma once
// Page protection of host memory (VirtualProtect / mprotect).
#include <cstddef>
#include <cstdint>

namespace rbr::platform {

enum class Protection : uint32_t { NoAccess, ReadOnly, ReadWrite, Execute, ReadExecute, ReadWriteExecute };

// Changes the protection of every page touching [address, address + size) and reports the
// protection the first page had before. False when the change failed.
bool protectMemory(void* address, size_t size, Protection protection, Protection& previous);

}  // namespace rbr::platform
