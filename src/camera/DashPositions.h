#pragma once
// The host's two dashboard positions stored in "Plugins\Korvane\DashPositions.ini" [POSITIONS] as
// "x y", in whichever form the host keeps them now: floats while its dashboard object exists, else
// integers.
#include <string>

namespace rbr::config::camera {

std::string dashPositionsFile();

// "miniDash", then "fullDash"; a missing key leaves that dashboard where it is, an empty value moves it
// to (0, 0), a value that is no usable position is refused with a message. False without a host.
bool loadDashPositions();
// True only when both keys were written.
bool saveDashPositions();

}  // namespace rbr::config::camera
