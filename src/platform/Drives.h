#pragma once
// The drives a file chooser offers and the working folder in drive form.
//
// posix has no drives: its backend shows one, "C:", for the file system's root, and reads every path
// that starts with it ("C:\x\y", "c:/x/y", "C:") as the same path from the root ("/x/y", "/"), so a
// path built from these names works with every other function of this layer.
#include <string>
#include <vector>

namespace rbr::platform {

// The drives' names ("C:", a letter and a colon), in letter order.
std::vector<std::string> logicalDrives();

// The process's working folder with its drive and '\' separators ("C:\Games\Rbr"); empty when it
// cannot be read.
std::string workingFolder();

}  // namespace rbr::platform
