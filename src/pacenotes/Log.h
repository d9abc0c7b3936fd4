#pragma once
// One diagnostic line of the pace-note code: origin, " - ", then the parts. Composed only when the
// log is switched on, which it normally is not.
#include "core/LogLine.h"

namespace rbr::pacenotes {

template <class... Parts>
void logLine(const char* origin, const Parts&... parts) {
    LogLine line;
    if (!line.enabled) return;
    line << origin << " - ";
    (line << ... << parts);
    line.commit();
}

}  // namespace rbr::pacenotes
