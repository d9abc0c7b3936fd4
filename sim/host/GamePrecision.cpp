#include "host/GamePrecision.h"

#include <cstdint>

namespace sim {

#if defined(__i386__)

namespace {
// The game's control word, 0 while none is set: rounding to nearest, every exception masked, and the
// precision in bits 8-9 (0: 24 bits, 2: 53 bits, 3: 64 bits), as Direct3D 9 leaves it.
uint16_t g_game = 0;

uint16_t control() {
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
void setControl(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
}  // namespace

bool setGamePrecision(int bits) {
    const int field = bits == 24 ? 0 : bits == 53 ? 2 : bits == 64 ? 3 : -1;
    if (field < 0) return false;
    g_game = static_cast<uint16_t>(0x007F | field << 8);
    return true;
}

GamePrecision::GamePrecision() : own_(control()) {
    if (g_game) setControl(g_game);
}

GamePrecision::~GamePrecision() {
    if (g_game) setControl(static_cast<uint16_t>(own_));
}

#else

bool setGamePrecision(int) { return false; }
GamePrecision::GamePrecision() : own_(0) {}
GamePrecision::~GamePrecision() {}

#endif

}  // namespace sim
