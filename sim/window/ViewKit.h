#pragma once
// What the pictures of the stage share: pixel drawing and the notes ahead of the car that they show.
#include <string>

namespace sim {

// Window pixels, origin at the top left, with whatever the host's 3D pass or the plug-in left switched
// on switched off.
void setPixelProjection();
void fillRect(float x, float y, float w, float h);

// A note ahead of the car that the host calls (the plug-in's own notes and markers are left out).
struct NextNote {
    float location;  // metres from the start
    float ahead;     // metres from the car
    std::string name;
    bool leftSide;   // a call to the left (its board stands on the left of the road)
};
inline constexpr int kNotesListed = 6;
inline constexpr float kNotesAhead = 350.f;  // metres of notes listed and marked

// The next notes within kNotesAhead of `location`, nearest first, into a fixed array (its strings keep
// their capacity from frame to frame). Returns how many.
int nextNotes(float location, NextNote (&notes)[kNotesListed]);

}  // namespace sim
