#include "platform/Drives.h"

#include <unistd.h>

#include "platform/posix/PathCase.h"

namespace rbr::platform {

std::vector<std::string> logicalDrives() { return {posix::rootDrive}; }

std::string workingFolder() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return {};
    std::string folder = posix::rootDrive;
    // The root itself is "C:\", as Windows writes a drive's root folder.
    for (const char* c = buffer; *c; ++c) folder += *c == '/' ? '\\' : *c;
    return folder;
}

}  // namespace rbr::platform
