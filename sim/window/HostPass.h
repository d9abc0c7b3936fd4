#pragma once
// The host's own 3D pass around the per-frame drawing call, drawn as a game draws: before the call the
// host sets the states of its pass (depth test, culling, no scissor, its viewport, matrices, blend and
// texture stage 0) and leaves others set that it does not care about then (stencil, colour write mask,
// sRGB writes); after the call it draws the pass's geometry with those states, without setting them
// again. Whoever changes the device's state inside the call spoils the pass; whoever draws there with
// the host's leftovers is spoilt by them. One implementation per device (posix/: OpenGL, win32/:
// Direct3D 9); the pass is on by default.
#include <array>
#include <cstdint>
#include <string>

namespace sim {

bool hostPassEnabled();
void enableHostPass(bool on);

// Where the pass draws: a rectangle at the bottom left of the window, in client pixels.
struct PassRect {
    int x, y, width, height;
};
PassRect hostPassRect();

// The pass's texture: 8 x 8 texels, RGBA, opaque and half-transparent cells, so that a blend of
// someone else's would show.
inline constexpr int kPassTextureSize = 8;
std::array<uint8_t, 4> hostPassTexel(int x, int y);

// Before the call: the pass's states (the stencil buffer cleared for it).
void setHostPassStates();
// After the call: the geometry, with the states as they are now. A quad over the whole rectangle, a
// triangle behind it drawn after it (hidden by the depth test) and one in front of it facing away
// (culled).
void drawHostPass();

// The game's teardown: the pass's texture released, before the device goes.
void releaseHostPass();

// The device's states as they are now, one "name value" line each (the `device-state` command).
std::string deviceStateReport();
// Appends one such line: the state's name, a space and its printf-formatted value.
void appendStateLine(std::string& out, const char* name, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace sim
