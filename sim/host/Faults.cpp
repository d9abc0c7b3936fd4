/*
 * Counts every fault and prints it to stderr after flushing stdout, so it appears in order after
 * earlier output. After markExiting, any fault ends the process with kExitFault.
 */
#include "host/Faults.h"

#include "host/SystemPort.h"

#include <cstdio>

namespace sim {
namespace {
int g_faults = 0;
bool g_exiting = false;
}  // namespace

void reportFault(const std::string& message) {
    ++g_faults;
    std::fflush(stdout);
    std::fprintf(stderr, "korvane-sim: FAULT: %s\n", message.c_str());
    std::fflush(stderr);
    if (g_exiting) port::exitNow(kExitFault);
}

int faultCount() { return g_faults; }

void markExiting() { g_exiting = true; }

}  // namespace sim
