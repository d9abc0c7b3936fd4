#pragma once

namespace rbr {

// Creates the process-wide managers at start: the GUI manager when the GUI is enabled, then always
// the pace-note manager (each registers its host listeners when created).
void createManagers(bool enableGui);

}  // namespace rbr
