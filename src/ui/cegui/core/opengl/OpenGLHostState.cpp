// The host's OpenGL state around the GUI's draw. The library's renderer pushes the attribute stacks and
// its two matrices, but draws with whatever else the host left set: a culled face, a stencil test, a
// colour write mask, sRGB writes, a texture environment or matrix, a program or a bound buffer spoil
// the GUI. Those the GUI sets to the defaults it draws with, and the host gets its own back after.
#include <GL/glew.h>

#include <initializer_list>

#include "ui/cegui/core/RendererBootstrap.h"
#include "ui/cegui/core/opengl/OpenGLDrawable.h"

namespace rbr::ui::cegui {

namespace {

// What the attribute stacks do not keep. Matrices by value: the texture stack may be only two deep.
struct Kept {
    GLint program = 0;
    GLint arrayBuffer = 0, elementBuffer = 0, unpackBuffer = 0;
    GLfloat textureMatrix[16] = {};
};
Kept g_kept;

bool hasSrgbWrites() { return GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_sRGB || GLEW_EXT_framebuffer_sRGB; }

void keepBindings(Kept& kept) {
    if (GLEW_VERSION_2_0) glGetIntegerv(GL_CURRENT_PROGRAM, &kept.program);
    if (GLEW_VERSION_1_5) {
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &kept.arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &kept.elementBuffer);
    }
    if (GLEW_VERSION_2_1) glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &kept.unpackBuffer);
}

void setBindings(const Kept& bindings) {
    if (GLEW_VERSION_2_0) glUseProgram(GLuint(bindings.program));
    if (GLEW_VERSION_1_5) {
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(bindings.arrayBuffer));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(bindings.elementBuffer));
    }
    if (GLEW_VERSION_2_1) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(bindings.unpackBuffer));
}

// Texturing of unit 0 alone, modulated with the vertex colour, no matrix or coordinates generated: the
// GUI's vertices carry their own.
void setTextureUnits() {
    GLint units = 1;
    if (GLEW_VERSION_1_3) glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    for (GLint unit = units - 1; unit >= 0; --unit) {
        if (GLEW_VERSION_1_3) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
        }
        for (GLenum target : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP})
            if (target != GL_TEXTURE_CUBE_MAP || GLEW_VERSION_1_3) glDisable(target);
        for (GLenum generated : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
            glDisable(generated);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// Everything else a host may leave set that takes part in drawing the GUI's triangles.
void setFixedFunction() {
    for (GLenum cap : {GL_STENCIL_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_ALPHA_TEST, GL_LIGHTING, GL_FOG,
                       GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE, GL_POLYGON_OFFSET_FILL, GL_COLOR_MATERIAL})
        glDisable(cap);
    if (GLEW_VERSION_1_4) glDisable(GL_COLOR_SUM);
    if (hasSrgbWrites()) glDisable(GL_FRAMEBUFFER_SRGB);
    GLint planes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    for (GLint plane = 0; plane < planes; ++plane) glDisable(GLenum(GL_CLIP_PLANE0 + plane));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    if (GLEW_VERSION_1_4) glBlendEquation(GL_FUNC_ADD);
    // Glyphs rasterised while drawing are uploaded from tightly packed rows of the library's own.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
}

}  // namespace

bool beginGuiDraw() {
    followDrawableSize();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    keepBindings(g_kept);
    if (GLEW_VERSION_1_3) glActiveTexture(GL_TEXTURE0);
    glGetFloatv(GL_TEXTURE_MATRIX, g_kept.textureMatrix);
    setBindings(Kept{});
    setTextureUnits();
    setFixedFunction();
    return true;
}

void endGuiDraw() {
    if (GLEW_VERSION_1_3) glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(g_kept.textureMatrix);
    setBindings(g_kept);
    // The active unit, the matrix mode and every enable come back with the attributes.
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace rbr::ui::cegui
