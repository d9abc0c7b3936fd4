#pragma once
// A 5x7 pixel font for the simulator's view and HUD (upper-case letters, digits, common signs), drawn
// as GL quads in window pixels with the current colour.
#include <string>

namespace sim {

// Draws text with its top-left corner at (x, y); each font pixel is `scale` window pixels. Lower-case
// letters are drawn as capitals; characters the font lacks are drawn as a box.
void drawText(float x, float y, float scale, const std::string& text);
// Width of the text in window pixels.
float textWidth(float scale, const std::string& text);

}  // namespace sim
