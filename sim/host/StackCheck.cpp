/*
 * Names the conventions in enumerator order and reports a call that popped a different byte count
 * than its convention declares, e.g. "popped 8 bytes ... where stdcall ... pops 12". Matching
 * counts report nothing.
 */
#include "host/StackCheck.h"

#include <string>

#include "host/Faults.h"

namespace sim::stack {

const char* conventionName(CallingConvention convention) {
    static const char* const names[] = {"cdecl", "stdcall", "thiscall", "fastcall"};
    return names[int(convention)];
}

void checkPops(const char* what, CallingConvention convention, uint32_t popped, uint32_t expected) {
    if (popped == expected) return;
    reportFault(std::string("stack check: ") + what + " popped " + std::to_string(popped) +
                " bytes off the stack where " + conventionName(convention) + " with its declared arguments pops " +
                std::to_string(expected));
}

}  // namespace sim::stack
