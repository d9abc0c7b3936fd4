#pragma once
// What the window's OpenGL context offers beyond OpenGL 2.1, for the host's own passes.

namespace sim {

// GL_FRAMEBUFFER_SRGB (core in 3.0) is an enum the context knows: glEnable of it is no error.
inline constexpr unsigned kFramebufferSrgb = 0x8DB9;
bool hasSrgbWrites();

}  // namespace sim
