#pragma once
// The host's own co-driver sample bank: one sample per call name, made at start as a short tone
// pattern (the simulator ships no recorded audio).
#include <cstdint>
#include <string>

namespace sim {

// Host functions.
const void* bankSample(const char* name, int32_t index, uint32_t* length);
void releaseBank();

bool bankReleased();
// The name of a bank sample from its bytes, or empty.
std::string bankNameOf(const void* bytes);

}  // namespace sim
