#pragma once
// Misbehaviour of the plug-in that the host notices (foreign frees, broken list use, escaping
// exceptions). Each one is reported loudly and makes the run fail.
#include <string>

namespace sim {

void reportFault(const std::string& message);
int faultCount();

// After this the process is exiting (the plug-in's static objects are being destroyed): a fault
// reported now ends the process at once with the fault exit code.
void markExiting();

inline constexpr int kExitOk = 0;
inline constexpr int kExitScriptError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFault = 3;

}  // namespace sim
