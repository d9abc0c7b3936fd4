#pragma once
// The hash of a PE image's first page in its identity (FNV-1a, 64 bits). Header-only: whoever writes a
// profile computes the same value as the plug-in that checks it.
#include <cstddef>
#include <cstdint>

namespace rbr {

inline uint64_t identityHash(const uint8_t* bytes, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace rbr
