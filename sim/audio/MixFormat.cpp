/*
 * Converts mono float audio to the mix rate by linear interpolation and builds 16-bit PCM mono WAV
 * images from it. writeWavFile builds such an image and writes it to disk in one binary write.
 */
#include <algorithm>
#include <cmath>
#include <fstream>

#include "SampleDecoder.h"

namespace sim::audio {

void toMixRate(const std::vector<float>& mono, int rate, std::vector<float>& out) {
    // Linear resampling.
    double step = static_cast<double>(rate) / kMixRate;
    // Example: rate 44100 gives step 2, so 5 input samples give floor(4 / 2) + 1 = 3 outputs,
    // taken at positions 0, 2 and 4; mono must hold at least one sample.
    size_t count = static_cast<size_t>(std::floor((mono.size() - 1) / step)) + 1;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        double pos = i * step;
        size_t a = static_cast<size_t>(pos);
        // Clamping b keeps the last output inside the input, where t may be nonzero but a is
        // already the final index.
        size_t b = std::min(a + 1, mono.size() - 1);
        double t = pos - a;
        out[i] = static_cast<float>(mono[a] * (1 - t) + mono[b] * t);
    }
}

std::vector<uint8_t> encodeWav(const std::vector<float>& mono, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(mono.size() * 2);
    // A fixed 44-byte header, then two bytes per sample.
    std::vector<uint8_t> w(44 + size_t(dataBytes));
    size_t at = 0;
    // Writes the low `bytes` bytes of v, least significant first, as WAV requires.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) w[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) w[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<uint32_t>(rate), 4);
    // Bytes per second, then block alignment, then bits per sample: one channel of 16 bits is 2
    // bytes per frame.
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (float v : mono)
        put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767))), 2);
    return w;
}

bool writeWavFile(const std::string& path, const std::vector<float>& mono, int rate) {
    auto bytes = encodeWav(mono, rate);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // The stream's state after the flush, so a failure to open or to write gives false.
    return static_cast<bool>(out);
}

}  // namespace sim::audio
