#pragma once
// The C runtime's rand() of the plug-in's home platform. On Windows it is the runtime's own; the posix
// backend reproduces that generator (seed 1 until seeded), so a stage picks the same samples in every
// build and the simulator's timelines agree across systems.
namespace rbr::platform {

int runtimeRandom();  // 0 .. 32767
void seedRuntimeRandom(unsigned seed);

}  // namespace rbr::platform
