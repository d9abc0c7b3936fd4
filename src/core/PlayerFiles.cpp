#include "core/PlayerFiles.h"

#include "core/Settings.h"
#include "platform/Files.h"

namespace rbr {

std::string playerFile(const std::string& name) {
    const std::string file = pluginFile("Plugins\\Korvane\\" + name);
    // Only a file the system says is not there is made: never replace what the player has.
    if (platform::fileAccess(file.c_str()) == platform::Access::Missing) {
        const std::string defaults = pluginFile("Plugins\\Korvane\\defaults\\" + name);
        if (platform::fileAccess(defaults.c_str()) == platform::Access::Exists)
            platform::copyFileNoReplace(defaults.c_str(), file.c_str());
    }
    return file;
}

}  // namespace rbr
