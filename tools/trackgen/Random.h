#pragma once
// The generator's randomness: the engine's raw output only, never a library distribution, so a seed
// gives the same stage on every machine and standard library.
#include <cstdint>
#include <random>

namespace korvane::tools {

class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    uint32_t below(uint32_t n) { return engine_() % n; }
    float unit() { return float(engine_() >> 8) / float(1u << 24); }
    float between(float low, float high) { return low + (high - low) * unit(); }
    bool chance(float p) { return unit() < p; }

private:
    std::mt19937 engine_;
};

}  // namespace korvane::tools
