/*
 * Holds the pass's on/off switch and what every device implementation of the pass shares: where it
 * draws, the texels of its texture and the formatting of device-state lines.
 */
#include "window/HostPass.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "window/GameWindow.h"

namespace sim {

namespace {
bool g_enabled = true;
}  // namespace

bool hostPassEnabled() { return g_enabled; }
void enableHostPass(bool on) { g_enabled = on; }

PassRect hostPassRect() {
    // Kept 10 pixels clear of the window's edges and at most 240 x 120: in a 1024 x 768 window the
    // rectangle is 240 x 120 at (10, 638).
    const int width = std::min(240, windowWidth() - 20), height = std::min(120, windowHeight() - 20);
    return {10, windowHeight() - height - 10, width, height};
}

std::array<uint8_t, 4> hostPassTexel(int x, int y) {
    // A checkerboard: cells whose x + y is even are opaque, the others half-transparent.
    if ((x + y) % 2 == 0) return {0xe0, 0xc0, 0x40, 0xff};
    return {0x30, 0x60, 0xd0, 0x80};
}

void appendStateLine(std::string& out, const char* name, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    // A value longer than 511 characters is cut short, not overflowed.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    out += std::string(name) + " " + text + "\n";
}

}  // namespace sim
