#pragma once
// Which host the plug-in runs in. At start the host module is identified and the profile with the same
// identity chosen; without one (or with a damaged one) the host is unsupported and every host operation
// answers none, so the plug-in reads and writes no host memory at all.
#include <optional>
#include <string>

#include "core/host/HostProfile.h"

namespace rbr {

enum class HostSupport { Unchecked, Known, Unsupported };

// The profiles' folder below the game folder.
inline constexpr const char* kHostProfilesFolder = "Plugins\\Korvane\\hosts";

// Identifies the host module (the executable named by "rbrExeName", or its private copy) and picks its
// profile from the game folder's profiles. Logs an unsupported host to Korvane.log.
HostSupport bindHost();

HostSupport hostSupport();

namespace detail {
inline const HostProfile* currentProfile = nullptr;  // read on every host access: kept out of any call
}
// The chosen profile; null unless the host is known.
inline const HostProfile* hostProfile() { return detail::currentProfile; }
// What the plug-in saw of an unsupported host: the identity summary, and one line per refused profile.
const std::string& hostIdentitySeen();
const std::vector<std::string>& hostProfileErrors();

// Puts a profile in place without identifying anything (the unit tests' fake host), or none to forget
// it: the host is then unchecked again.
void useHostProfile(std::optional<HostProfile> profile);

// The load address of the profile's module `index` (0 = the executable); 0 while it is not loaded.
uintptr_t hostModuleBase(int index);

}  // namespace rbr
