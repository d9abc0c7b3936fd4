// The loaded stage's road (Road.h), apart from Road itself so that tools and tests read roads without
// the host.
#include "host/HostMemory.h"
#include "world/Road.h"
#include "world/Stage.h"

namespace sim {

const Road& stageRoad() {
    static Road road;
    static std::string file;
    // Asked at every frame: compared in place, copied only when another file is loaded.
    static const std::string none;
    const std::string& now = image().currentStage ? stageTrackFile() : none;
    if (now != file) {
        file = now;
        std::string error;
        if (file.empty() || !road.load(file, error)) road.clear();
    }
    return road;
}

}  // namespace sim
