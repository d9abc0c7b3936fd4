/*
 * Holds the host's single frame object and the functions the patch sites point to at start. The
 * per-frame drawing call counts frames only when it is made on that object, and reports a fault
 * for any other object. The two clocks both read clockNanos. callFrameSite calls through whatever
 * the frameDrawCall site holds at that moment, so a redirect made by the plug-in is followed.
 */
#include "host/HostFunctions.h"

#include <time.h>

#include "host/Allocator.h"
#include "world/Car.h"
#include "world/Cameras.h"
#include "audio/CoDriverBank.h"
#include "host/EventHub.h"
#include "world/Damage.h"
#include "host/Faults.h"
#include "window/HostFrame.h"
#include "host/HostMemory.h"
#include "host/StackCheck.h"
#include "world/ReplayClock.h"
#include "host/HostTexts.h"
#include "audio/SoundPlayer.h"
#include "world/Stage.h"

struct rbr::abi::HostFrameObject {
    uint64_t frames = 0;  // frames drawn through the call site
};

namespace sim {

namespace {

rbr::abi::HostFrameObject g_frameObject;
}  // namespace

rbr::abi::HostFrameObject* frameObject() { return &g_frameObject; }

void RBR_THISCALL frameDraw(rbr::abi::HostFrameObject* self) {
    if (self != &g_frameObject) {
        reportFault("the per-frame drawing call arrived with another object than the host's");
        return;
    }
    ++self->frames;
}

void callFrameSite() {
    if (code().frameDrawCall) checkedCall("the per-frame drawing call", code().frameDrawCall, &g_frameObject);
}

int32_t RBR_STDCALL realCounter(int64_t* out) {
    if (out) *out = clockNanos();  // 1 GHz counter
    return 1;
}

// Dividing nanoseconds by 1,000,000 gives milliseconds; the 32-bit cast wraps after 2^32 ms, about
// 49.7 days, as a tick count does.
uint32_t RBR_STDCALL realTickCount() { return static_cast<uint32_t>(clockNanos() / 1000000); }

}  // namespace sim
