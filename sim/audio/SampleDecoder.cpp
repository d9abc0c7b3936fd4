/*
 * Decodes a sound file held in memory through libsndfile's virtual I/O. Memory is the cursor that
 * the length, seek, read and tell callbacks share, while write accepts nothing. decodeSample
 * averages each frame's channels to mono and caps the length at kMaxSampleSeconds. It then clamps
 * the values and resamples the result with toMixRate.
 */
#include "SampleDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sim::audio {

namespace {

struct Memory {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t at;
};

sf_count_t length(void* user) { return static_cast<Memory*>(user)->size; }

sf_count_t seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    // SEEK_SET counts from 0, SEEK_CUR from the cursor and SEEK_END from the end.
    sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0;
    sf_count_t to = base + offset;
    // A target outside [0, size] returns -1 and leaves the cursor where it was.
    if (to < 0 || to > m->size) return -1;
    m->at = to;
    return to;
}

sf_count_t read(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    // Reads at most what remains after the cursor, and nothing for a negative count, so the copy
    // stays inside the buffer.
    sf_count_t n = std::clamp<sf_count_t>(m->size - m->at, 0, std::max<sf_count_t>(count, 0));
    std::memcpy(out, m->data + m->at, static_cast<size_t>(n));
    m->at += n;
    return n;
}

sf_count_t write(const void*, sf_count_t, void*) { return 0; }

sf_count_t tell(void* user) { return static_cast<Memory*>(user)->at; }

}  // namespace

bool decodeSample(const void* bytes, size_t size, std::vector<float>& out) {
    out.clear();
    if (!bytes || size == 0) return false;
    Memory memory{static_cast<const uint8_t*>(bytes), static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{&length, &seek, &read, &write, &tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) return false;
    // Channel count and rate are bounded before they size the chunk and the frame cap; e.g. 44100
    // Hz gives maxFrames = 30 * 44100 = 1323000.
    bool ok = info.channels > 0 && info.channels <= 16 && info.samplerate > 0 && info.samplerate <= 384000;
    std::vector<float> mono;
    if (ok) {
        const size_t maxFrames = static_cast<size_t>(kMaxSampleSeconds * info.samplerate);
        std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
        while (mono.size() < maxFrames) {
            sf_count_t frames = sf_readf_float(file, chunk.data(), 4096);
            if (frames <= 0) break;
            for (sf_count_t f = 0; f < frames && mono.size() < maxFrames; ++f) {
                float sum = 0;
                for (int c = 0; c < info.channels; ++c) sum += chunk[static_cast<size_t>(f) * info.channels + c];
                float v = sum / info.channels;
                // NaN or infinite averages become silence; everything else is clamped to [-1, 1].
                mono.push_back(std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f);
            }
        }
        // A file that yields no frames fails, so toMixRate is never given an empty input.
        ok = !mono.empty();
    }
    sf_close(file);
    if (!ok) return false;
    toMixRate(mono, info.samplerate, out);
    return true;
}

}  // namespace sim::audio
