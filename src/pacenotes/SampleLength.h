#pragma once
// How long a sample speaks, read from its bytes: the co-driver reads further ahead while what it
// handed the host's player is still being said.
#include <cstddef>

namespace rbr::pacenotes {

// Seconds of a RIFF/WAVE sample (its data chunk over the format's byte rate, cut to the bytes there
// are); 0 for bytes that are no such sample. Allocates nothing.
double sampleSeconds(const void* bytes, size_t length);

}  // namespace rbr::pacenotes
