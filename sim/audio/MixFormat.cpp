#include <algorithm>
#include <cmath>
#include <fstream>

#include "SampleDecoder.h"

namespace sim::audio {

void toMixRate(const std::vector<float>& mono, int rate, std::vector<float>& out) {
    // Linear resampling.
    double step = static_cast<double>(rate) / kMixRate;
    size_t count = static_cast<size_t>(std::floor((mono.size() - 1) / step)) + 1;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        double pos = i * step;
        size_t a = static_cast<size_t>(pos);
        size_t b = std::min(a + 1, mono.size() - 1);
        double t = pos - a;
        out[i] = static_cast<float>(mono[a] * (1 - t) + mono[b] * t);
    }
}

std::vector<uint8_t> encodeWav(const std::vector<float>& mono, int rate) {
    std::vector<uint8_t> w;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    uint32_t dataBytes = static_cast<uint32_t>(mono.size() * 2);
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (float v : mono) put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767))));
    return w;
}

bool writeWavFile(const std::string& path, const std::vector<float>& mono, int rate) {
    auto bytes = encodeWav(mono, rate);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace sim::audio
