#pragma once
// Files the player owns in "Plugins\Korvane" (saved cameras, dashboard positions). The archive never
// holds them, so unpacking an update over an installation keeps them; what the archive ships instead
// is "Plugins\Korvane\defaults\<name>", copied to the player's file the first time it is missing.
#include <string>

namespace rbr {

// The full path of "Plugins\Korvane\<name>", made from its default first when it does not exist yet.
std::string playerFile(const std::string& name);

}  // namespace rbr
