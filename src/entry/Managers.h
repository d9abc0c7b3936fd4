#pragma once

namespace rbr {

// Creates the process-wide managers at start, in order: the GUI manager when the GUI is enabled (in a
// build with a GUI), the callout engine, then the pace-note manager. Each registers its host listeners
// when created; creating them again does nothing.
void createManagers(bool enableGui);

}  // namespace rbr
