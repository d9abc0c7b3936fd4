// The simulated host's sound player decoding whatever bytes the plug-in hands it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/SampleDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<float> out;
    if (sim::audio::decodeSample(data, size, out)) {
        for (float v : out)
            if (!(v >= -1.f && v <= 1.f)) __builtin_trap();  // the mix relies on clamped samples
    }
    return 0;
}
