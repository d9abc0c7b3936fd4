// The plug-in's posix clock reads the simulator's clock (manual or real) through this entry, so that its
// throttles and time pulses run on the time the script drives, as the host's own clocks do.
#include <type_traits>

#include "platform/posix/SystemClock.h"
#include "world/ReplayClock.h"

extern "C" __attribute__((visibility("default"))) int64_t KorvaneClockNanos() { return sim::clockNanos(); }

static_assert(std::is_same_v<decltype(&KorvaneClockNanos), rbr::platform::posix::ClockEntry>,
              "the entry the plug-in looks up");
