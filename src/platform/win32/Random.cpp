/*
 * The C run-time's rand and srand, so sequences follow that run-time's generator.
 */
#include "platform/Random.h"

#include <cstdlib>

namespace rbr::platform {

int runtimeRandom() { return std::rand(); }
void seedRuntimeRandom(unsigned seed) { std::srand(seed); }

}  // namespace rbr::platform
