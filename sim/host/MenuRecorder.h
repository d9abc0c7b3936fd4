#pragma once
// The game interface object handed to RBR_CreatePlugin. Its drawing slots record a display list
// (texts, boxes, page starts, with the font and colour in force) that the script prints.
#include <string>
#include <vector>

#include "core/host/HostAbi.h"

namespace sim {

struct DrawCall {
    enum Kind { Begin, Text, Box } kind;
    float x, y, w, h;         // Begin: the four arguments; Box: position and size; Text: position
    std::string text;
    int font;                 // -1 when no font was selected yet
    std::string color;        // "menucolor N" or "color r,g,b,a"; empty when none was set yet
};

rbr::abi::HostGame* hostGame();

// The calls recorded since the last clear or page start.
const std::vector<DrawCall>& displayList();
void clearDisplayList();

// One line per call, e.g.  text  20,20    font 1  menucolor 4      "Korvane"
std::string formatDisplayList(const std::vector<DrawCall>& calls);

}  // namespace sim
