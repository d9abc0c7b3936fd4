#pragma once
// The host's own names of its call types and the numbers its co-driver can say.
#include <cstdint>
#include <string>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"

namespace sim {

// Name of a host call type (0-32), or empty.
std::string callName(int type);

// Every name the host's co-driver bank has a sample for.
const std::vector<std::string>& bankNames();

// "FASTLEFT", or "id 300" for an identifier the host does not know; for an extended record the
// identifier in bits 19-30 and the standard call the host plays.
std::string describeNote(const rbr::pacenotes::PaceNoteRecord& note);

inline constexpr uint32_t kPlayedFlag = 0x200;

}  // namespace sim
