#include "camera/DashPositions.h"

#include <cstdlib>

#include "core/Ini.h"
#include "core/LanguageStrings.h"
#include "core/MessageReporter.h"
#include "core/NumberRange.h"
#include "core/Settings.h"
#include "core/host/Host.h"

namespace rbr::config::camera {

namespace {

constexpr const char* kSection = "POSITIONS";

std::string format(const DashPosition& p) {
    if (p.floats) return ini::formatFloat(p.floats[0]) + " " + ini::formatFloat(p.floats[1]);
    return std::to_string(p.ints[0]) + " " + std::to_string(p.ints[1]);
}

// Two numbers from the start of the text; what does not parse is 0. A pair that is no usable screen
// position (not a number, or beyond the integer range the host and the editor's spinners hold) is
// refused: the dashboard stays where it is.
bool store(const DashPosition& p, const std::string& text) {
    char* end = nullptr;
    const float x = std::strtof(text.c_str(), &end);
    const float y = std::strtof(end, nullptr);
    int32_t ix = 0, iy = 0;
    if (!toInt32(x, ix) || !toInt32(y, iy)) return false;
    if (p.floats) {
        p.floats[0] = x;
        p.floats[1] = y;
    } else {
        p.ints[0] = ix;
        p.ints[1] = iy;
    }
    return true;
}

struct Dash {
    const char* key;
    DashPosition (*position)();
};
constexpr Dash kDashes[] = {{"miniDash", &miniDashPosition}, {"fullDash", &fullDashPosition}};

}  // namespace

std::string dashPositionsFile() { return pluginFile("Plugins\\Korvane\\DashPositions.ini"); }

bool loadDashPositions() {
    std::string refused;
    for (const Dash& dash : kDashes) {
        const DashPosition p = dash.position();
        if (!p.floats && !p.ints) return false;
        const std::string text = ini::readText(dashPositionsFile(), kSection, dash.key, format(p));
        if (!store(p, text)) refused += std::string(refused.empty() ? "" : "; ") + dash.key + "=" + text;
    }
    if (!refused.empty()) {
        const std::string& strings = rbr::mainStringsFile();
        rbr::messageReporter().show(rbr::translate("LoadDash", strings),
                                          "DashPositions.ini " + refused + ": " +
                                              rbr::translate("LoadDashRefused", strings));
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
