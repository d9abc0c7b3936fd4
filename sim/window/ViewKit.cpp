/*
 * Holds the drawing helpers the stage pictures share, and the selection of the notes ahead of the
 * car. setPixelProjection must run before fillRect and the text calls, because it sets a top-left
 * pixel origin and switches off state left by other renderers. nextNotes reads the stage's note
 * records and fills the caller's fixed array.
 */
#include "window/ViewKit.h"

#include <GL/gl.h>

#include <cmath>

#include "host/HostMemory.h"
#include "host/HostNames.h"
#include "window/GameWindow.h"
#include "window/posix/GlExtensions.h"
#include "world/Stage.h"

namespace sim {

void setPixelProjection() {
    const int w = windowWidth(), h = windowHeight();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is h and top is 0, so y grows downward and the origin is the top left corner.
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Whatever the host's 3D pass or the plug-in's renderer left switched on.
    for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_LIGHTING, GL_ALPHA_TEST,
                       GL_STENCIL_TEST})
        glDisable(cap);
    if (hasSrgbWrites()) glDisable(kFramebufferSrgb);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Alpha blending lets the 0.55 and 0.6 alpha panels show the picture through them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void fillRect(float x, float y, float w, float h) {
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

int nextNotes(float location, NextNote (&next)[kNotesListed]) {
    int count = 0, found = 0;
    const rbr::pacenotes::PaceNoteRecord* notes = stageNotes(count);
    // Notes are taken in the order of the stage's records until six are found.
    for (int i = 0; i < count && found < kNotesListed; ++i) {
        const float ahead = notes[i].location - location;
        // This skips notes behind the car, notes more than kNotesAhead (350 m) ahead, and
        // non-finite distances.
        if (!std::isfinite(ahead) || ahead < 0 || ahead > kNotesAhead) continue;
        NextNote& n = next[found];
        n.name = describeNote(notes[i]);
        // The plug-in's own notes and markers: nothing the host calls.
        if (n.name.rfind("id ", 0) == 0 || !specialNoteName(noteId(notes[i])).empty()) continue;
        n.location = notes[i].location;
        n.ahead = ahead;
        const size_t left = n.name.rfind("LEFT");
        // A name ending in "LEFT" is a left call. For example, "3 LEFT" gives rfind 2, and 2 + 4 =
        // 6 equals the size. "LEFT 3" does not count.
        n.leftSide = left != std::string::npos && left + 4 == n.name.size();
        ++found;
    }
    return found;
}

}  // namespace sim
