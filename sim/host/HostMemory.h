#pragma once
// The host's memory as the plug-in reaches it: the image of values and functions and the read-only
// page of patch sites, both at fixed offsets from the load address of this executable.
#include <cstdint>

#include "core/host/HostImage.h"

namespace sim {

rbr::abi::HostImage& image();
const rbr::abi::HostCode& code();

// Load address of this executable (where file offset 0 is mapped).
uintptr_t executableBase();

// Checks the placement (offsets and the read-only patch page), fills the function table and the
// code page's pointers. Returns false with a message on stderr when the layout is wrong.
bool placeHostMemory();

// What the plug-in's patches changed in the code page, for printing.
bool constantSitePatched();
bool codeSitePatched();

}  // namespace sim
