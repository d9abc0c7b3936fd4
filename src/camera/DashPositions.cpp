#include "camera/DashPositions.h"

#include <cstdlib>

#include "core/Ini.h"
#include "core/PlayerFiles.h"
#include "core/Settings.h"
#include "core/host/Host.h"

namespace rbr::config::camera {

namespace {

constexpr const char* kSection = "POSITIONS";

std::string format(const DashPosition& p) {
    if (p.floats) return ini::formatFloat(p.floats[0]) + " " + ini::formatFloat(p.floats[1]);
    return std::to_string(p.ints[0]) + " " + std::to_string(p.ints[1]);
}

// Two numbers from the start of the text; what does not parse is 0.
void store(const DashPosition& p, const std::string& text) {
    char* end = nullptr;
    const float x = std::strtof(text.c_str(), &end);
    const float y = std::strtof(end, nullptr);
    if (p.floats) {
        p.floats[0] = x;
        p.floats[1] = y;
    } else {
        p.ints[0] = static_cast<int32_t>(x);
        p.ints[1] = static_cast<int32_t>(y);
    }
}

struct Dash {
    const char* key;
    DashPosition (*position)();
};
constexpr Dash kDashes[] = {{"miniDash", &miniDashPosition}, {"fullDash", &fullDashPosition}};

}  // namespace

std::string dashPositionsFile() { return playerFile("DashPositions.ini"); }

bool loadDashPositions() {
    for (const Dash& dash : kDashes) {
        const DashPosition p = dash.position();
        if (!p.floats && !p.ints) return false;
        store(p, ini::readText(dashPositionsFile(), kSection, dash.key, format(p)));
    }
    return true;
}

bool saveDashPositions() {
    bool ok = true;
    for (const Dash& dash : kDashes) {
        const DashPosition p = dash.position();
        ok = (p.floats || p.ints) && ini::writeText(dashPositionsFile(), kSection, dash.key, format(p)) && ok;
    }
    return ok;
}

}  // namespace rbr::config::camera
