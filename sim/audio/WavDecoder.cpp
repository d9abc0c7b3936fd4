// Sample decoding where libsndfile is missing (korvane-sim.exe): RIFF WAVE files with PCM (8, 16, 24,
// 32 bits) or 32-bit float samples, which is what the voice packages and the host's bank hold.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "SampleDecoder.h"

namespace sim::audio {
namespace {

// Assembles a little-endian value of 1 to 4 bytes: the bytes {0x34, 0x12} give 0x1234.
uint32_t le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

float sampleAt(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        // 8-bit PCM is unsigned with 128 as zero, so 0 maps to -1 and 255 maps to 0.9921875.
        case 8: return (p[0] - 128) / 128.f;
        case 16: return int16_t(le(p, 2)) / 32768.f;
        // Shifting the 24 bits into the top of a 32-bit word lets the int32 cast carry the sign;
        // the value is then scaled like 32-bit samples.
        case 24: return int32_t(le(p, 3) << 8) / 2147483648.f;
        default: return int32_t(le(p, 4)) / 2147483648.f;
    }
}

}  // namespace

bool decodeSample(const void* bytes, size_t size, std::vector<float>& out) {
    out.clear();
    const auto* b = static_cast<const uint8_t*>(bytes);
    if (!b || size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return false;
    int channels = 0, rate = 0, bits = 0, format = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Each chunk has a 4-byte id and a 4-byte size. A size running past the buffer is cut to the
    // bytes left, and an odd body is skipped with one pad byte. If a chunk appears twice, the last
    // fmt or data chunk wins.
    for (size_t at = 12; at + 8 <= size;) {
        const size_t chunk = le(b + at + 4, 4);
        const size_t body = std::min(chunk, size - at - 8);
        // Within the fmt body, the format tag, channels, rate and bits sit at offsets 0, 2, 4 and
        // 14.
        if (std::memcmp(b + at, "fmt ", 4) == 0 && body >= 16) {
            format = int(le(b + at + 8, 2));
            channels = int(le(b + at + 10, 2));
            rate = int(le(b + at + 12, 4));
            bits = int(le(b + at + 22, 2));
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            data = b + at + 8;
            dataSize = body;
        }
        at += 8 + body + (body & 1);
    }
    // Format 1 is integer PCM; format 3 is accepted only as 32-bit float.
    const bool isFloat = format == 3 && bits == 32;
    if (!data || (format != 1 && !isFloat) || channels <= 0 || channels > 16 || rate <= 0 || rate > 384000)
        return false;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    const size_t frameBytes = size_t(channels) * size_t(bits / 8);
    // A partial trailing frame is dropped, and length is capped at kMaxSampleSeconds. For example,
    // stereo 16-bit data has 4-byte frames, so 10 bytes give 2 frames.
    const size_t frames = std::min(dataSize / frameBytes, static_cast<size_t>(kMaxSampleSeconds * rate));
    if (frames == 0) return false;
    std::vector<float> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        // The channels of each frame are averaged into one mono value.
        for (int c = 0; c < channels; ++c) sum += sampleAt(data + f * frameBytes + size_t(c) * (bits / 8), bits, isFloat);
        const float v = sum / channels;
        // NaN or infinite float samples become silence, and out-of-range floats are clamped to
        // [-1, 1].
        mono[f] = std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
    }
    // Resamples to the mix rate. The earlier false returns leave out empty, because it was cleared
    // at entry.
    toMixRate(mono, rate, out);
    return true;
}

}  // namespace sim::audio
