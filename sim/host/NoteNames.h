#pragma once
// The names of the host's call types and of the plug-in's own notes: one table each, which the
// simulator prints and the tests build their stages from. No other part of the simulator is needed.
#include <string>

namespace sim {

// Name of a host call type (0-32), or empty.
std::string callName(int type);

// The name of one of the plug-in's own notes (4074-4095: "EMPTY_CALL", "PACENOTES_FILE", ...), or empty.
std::string specialNoteName(unsigned id);

}  // namespace sim
