#pragma once
// Which picture of the stage the window draws (the chase view behind the car or the view from above),
// and what the chase view put at the roadside in its last frame, for scripts to print.
#include <string>
#include <vector>

namespace sim {

enum class ViewMode { Chase, Above };

ViewMode viewMode();
void setViewMode(ViewMode mode);
void toggleViewMode();
const char* viewModeName(ViewMode mode);
// False for a name that is no view.
bool viewModeByName(const std::string& name, ViewMode& mode);

// A note's board or a distance post as drawn: where it stands on the stage and its anchor on the screen
// (the foot of the board or post, window pixels).
struct RoadsideLabel {
    enum class Kind { Board, Post } kind;
    float location;  // metres from the start
    std::string text;
    bool leftSide;
    float x, y;
};
// Cleared at the start of each frame of the stage's picture; keeps its capacity.
std::vector<RoadsideLabel>& roadsideLabels();

}  // namespace sim
