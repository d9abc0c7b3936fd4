#pragma once
// Sound files held in memory, as the host's sound player gets them: decoding to the mix format and
// writing the mix out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim::audio {

inline constexpr int kMixRate = 22050;       // mono float samples
inline constexpr double kMaxSampleSeconds = 30.0;  // longer samples are cut

// Decodes a complete sound file (any format libsndfile reads; PCM and float WAV where it is missing) to mono at kMixRate. False for bytes
// that are empty, truncated or not audio; never reads outside [bytes, bytes + length).
bool decodeSample(const void* bytes, size_t length, std::vector<float>& out);

// Mono samples at `rate` (at least one) resampled to kMixRate.
void toMixRate(const std::vector<float>& mono, int rate, std::vector<float>& out);

// A 16-bit PCM mono WAV file image.
std::vector<uint8_t> encodeWav(const std::vector<float>& mono, int rate);

bool writeWavFile(const std::string& path, const std::vector<float>& mono, int rate);

}  // namespace sim::audio
