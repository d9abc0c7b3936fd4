#pragma once
// The host's allocator. Every block handed out is tracked, so that a free of memory the host never
// allocated (or a second free) is caught instead of corrupting the heap.
#include <cstddef>
#include <cstdint>

namespace sim {

void* hostAlloc(uint32_t size);
void hostFree(void* block);

struct AllocStats {
    size_t liveBlocks;
    size_t liveBytes;
    size_t totalAllocs;
    size_t totalFrees;
};
AllocStats allocStats();

}  // namespace sim
