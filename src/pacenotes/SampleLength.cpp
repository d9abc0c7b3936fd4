/*
 * Walks the RIFF chunks of a WAVE file in place. It takes the byte rate from "fmt " and divides
 * the "data" chunk's size, capped at the bytes actually present, by that rate.
 */
#include "pacenotes/SampleLength.h"

#include <cstdint>
#include <cstring>

namespace rbr::pacenotes {

namespace {

// Reads little-endian byte by byte, so the result does not depend on the machine's byte order.
uint32_t readLe32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

}  // namespace

double sampleSeconds(const void* bytes, size_t length) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    if (!b || length < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return 0.0;
    uint32_t byteRate = 0;
    // Chunks are walked with sizes checked against what is left, so a damaged header ends the walk.
    for (size_t at = 12; at + 8 <= length;) {
        const uint32_t size = readLe32(b + at + 4);
        // The byte rate lies 8 bytes into the fmt body. At 44100 bytes/s, a 88200-byte data chunk
        // lasts 2 s. A data chunk seen before any fmt chunk gives 0.
        if (std::memcmp(b + at, "fmt ", 4) == 0 && size >= 12 && at + 20 <= length) byteRate = readLe32(b + at + 16);
        if (std::memcmp(b + at, "data", 4) == 0) {
            const size_t available = length - at - 8;
            return byteRate ? double(size < available ? size : available) / byteRate : 0.0;
        }
        if (size > length - at - 8) break;
        // Odd-sized chunks are followed by one pad byte, which the walk skips.
        at += 8 + size_t(size) + (size & 1u);
    }
    return 0.0;
}

}  // namespace rbr::pacenotes
