#pragma once
// A host location as a profile gives it: a module's load address plus an offset, then optionally
// through pointers ("exe+0x4a1c30 -> +0x10 -> +0x4"). Resolved on every use: a pointer on the way
// that is null makes the whole path answer none.
#include <cstdint>
#include <cstring>

namespace rbr {

struct HostPath {
    static constexpr int kMaxHops = 4;
    int8_t module = -1;          // index into the profile's modules (0 = the executable); -1 = not given
    int8_t hops = 0;
    uintptr_t offset = 0;
    intptr_t hop[kMaxHops] = {};

    bool given() const { return module >= 0; }

    // The location for a module loaded at `base`; null when base is null or a pointer is null.
    void* resolveFrom(uintptr_t base) const { return base ? follow(base + offset) : nullptr; }

    // The location from the module's own slot `at` (its load address plus the offset) through the
    // pointers; null when `at` is null or a pointer is null.
    void* follow(uintptr_t at) const {
        if (!at) return nullptr;
        for (int i = 0; i < hops; ++i) {
            uintptr_t next;
            std::memcpy(&next, reinterpret_cast<const void*>(at), sizeof next);
            if (!next) return nullptr;
            at = next + static_cast<uintptr_t>(hop[i]);
        }
        return reinterpret_cast<void*>(at);
    }
};

}  // namespace rbr
