#pragma once
// The host's own per-frame drawing and clocks that the code page points to (the plug-in may redirect
// them).
#include <cstdint>

#include "core/host/HostRecords.h"

namespace sim {

// The host's per-frame drawing call (reached through the frameDrawCall patch site), made on the host's
// frame object; a call with any other object is a fault of whoever redirected the call site.
void RBR_THISCALL frameDraw(rbr::abi::HostFrameObject* self);
rbr::abi::HostFrameObject* frameObject();
// Draws one frame through the call site, as the host's frame drawing does.
void callFrameSite();

// The host's two clocks as its import slots hold them: the performance counter (writes the count,
// returns non-zero) and the millisecond tick count.
int32_t RBR_STDCALL realCounter(int64_t* out);
uint32_t RBR_STDCALL realTickCount();

}  // namespace sim
