/*
 * Holds the process-wide choice of view and the roadside labels of the last chase frame. Both live
 * in statics that every caller shares.
 */
#include "window/ViewMode.h"

#include <strings.h>

namespace sim {

namespace {

// Every run starts in the chase view.
ViewMode g_mode = ViewMode::Chase;

}  // namespace

ViewMode viewMode() { return g_mode; }
void setViewMode(ViewMode mode) { g_mode = mode; }
void toggleViewMode() { g_mode = g_mode == ViewMode::Chase ? ViewMode::Above : ViewMode::Chase; }

const char* viewModeName(ViewMode mode) { return mode == ViewMode::Chase ? "chase" : "above"; }

// Matches ignore case, so "CHASE" selects the chase view. On no match, mode is left unchanged.
bool viewModeByName(const std::string& name, ViewMode& mode) {
    for (ViewMode m : {ViewMode::Chase, ViewMode::Above})
        if (strcasecmp(name.c_str(), viewModeName(m)) == 0) {
            mode = m;
            return true;
        }
    return false;
}

std::vector<RoadsideLabel>& roadsideLabels() {
    // A function-local static, created on first use and shared by the chase view and scripts.
    static std::vector<RoadsideLabel> labels;
    return labels;
}

}  // namespace sim
