// The host's 3D pass on the window's OpenGL context.
#include "window/HostPass.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "window/GameWindow.h"
#include "window/posix/GlExtensions.h"

namespace sim {

namespace {

// Core enums of OpenGL 1.4-3.0 that GL/gl.h of a 1.x header may lack; read through glGet only.
constexpr GLenum kCurrentProgram = 0x8B8D;
constexpr GLenum kArrayBufferBinding = 0x8894;
constexpr GLenum kBlendEquation = 0x8009;
constexpr GLenum kBlendSrcRgb = 0x80C9, kBlendDstRgb = 0x80C8, kBlendSrcAlpha = 0x80CB, kBlendDstAlpha = 0x80CA;
constexpr GLenum kActiveTexture = 0x84E0;

// Name of the pass texture, or 0 while none exists; passTexture() fills it on first use and
// releaseHostPass() zeroes it, so the next setHostPassStates() builds the texture again on the
// current context.
GLuint g_passTexture = 0;

// Builds the texture on the first call and caches its name. Later calls return the cached name
// without touching GL state. The first call leaves the new texture bound to GL_TEXTURE_2D and
// leaves the unpack alignment at 4.
GLuint passTexture() {
    if (g_passTexture) return g_passTexture;
    // Texels are gathered row by row with x running fastest. The upload reads four bytes per texel
    // as GL_RGBA unsigned bytes, so hostPassTexel must give four bytes per texel, kPassTextureSize
    // squared times four in all.
    std::vector<uint8_t> texels;
    for (int y = 0; y < kPassTextureSize; ++y)
        for (int x = 0; x < kPassTextureSize; ++x)
            for (uint8_t c : hostPassTexel(x, y)) texels.push_back(c);
    glGenTextures(1, &g_passTexture);
    glBindTexture(GL_TEXTURE_2D, g_passTexture);
    // Nearest filtering with repeat wrap keeps texel edges sharp when the texture matrix below
    // stretches the coordinates past 1 and the pattern tiles.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Each row holds 4 × kPassTextureSize bytes, always a multiple of 4, so alignment 4 adds no
    // row padding. It is set here because other code may have left a different unpack alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPassTextureSize, kPassTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    return g_passTexture;
}

}  // namespace

// The extension string is read once and cached for the rest of the process, so a GL context must
// be current at the first call. A null string counts as no sRGB writes. Either the ARB or the EXT
// extension name, found as a substring, is enough.
bool hasSrgbWrites() {
    static const bool has = [] {
        const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return extensions && (std::strstr(extensions, "GL_ARB_framebuffer_sRGB") ||
                              std::strstr(extensions, "GL_EXT_framebuffer_sRGB"));
    }();
    return has;
}

// Order matters here. glClear is limited by the scissor test but not by the viewport, so disabling
// the scissor and opening the stencil write mask are what make the clear reach every pixel of the
// frame. Only after that is the viewport narrowed to the pass rectangle.
void setHostPassStates() {
    const PassRect r = hostPassRect();
    const GLuint texture = passTexture();
    // The stencil buffer of the whole frame, for the pass's "each pixel once".
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // GL counts viewport y from the bottom and the rectangle counts it from the top. For example,
    // a window 600 high with r.y 100 and height 200 gives a GL y of 600 - 100 - 200 = 300.
    glViewport(r.x, windowHeight() - r.y - r.height, r.width, r.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Width over height keeps square pixels. A 400×200 rectangle gives aspect 2, so the near plane
    // at distance 1 spans x from -2 to 2 and y from -1 to 1.
    const double aspect = double(r.width) / r.height;
    glFrustum(-aspect, aspect, -1, 1, 1, 10);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Scales texture coordinates 0..1 to 0..3 across and 0..2 up, so with repeat wrap the texture
    // tiles 3×2 over the quad.
    glScalef(3, 2, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Moves the scene 3 units away from the eye. The quad at z=0 ends up at distance 3, the red
    // triangle at z=-1 at distance 4 and the green one at z=+1 at distance 2, all between the near
    // plane 1 and the far plane 10.
    glTranslatef(0, 0, -3);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // With counterclockwise as the front, the green triangle, wound clockwise as seen, is culled.
    // The quad and the red triangle are wound counterclockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    // Blending is switched on, but ONE, ZERO gives exactly the source colour, so the output is as
    // if blending were off while the state still reads as on.
    glBlendFunc(GL_ONE, GL_ZERO);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL_ADD adds the texel colour to the vertex colour and multiplies the alphas. This matches
    // the Direct3D pass's ADD colour stage and MODULATE alpha stage.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    glShadeModel(GL_FLAT);
    // Left set for the rest of the frame: each pixel drawn once, no alpha written, sRGB writes.
    glEnable(GL_STENCIL_TEST);
    // The stencil is cleared to 0. The first fragment that passes at a pixel sees 0, passes, and
    // raises the value to 1, so any later fragment at that pixel fails the EQUAL 0 test: each
    // pixel is written at most once. A fragment that fails the depth test keeps the stencil value
    // as it is.
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // The enum is enabled only when an sRGB framebuffer extension is listed, so on other contexts
    // sRGB writes stay as they were.
    if (hasSrgbWrites()) glEnable(kFramebufferSrgb);
}

// Deletes the texture in whatever context is current. closeWindow calls this before it releases
// the device.
void releaseHostPass() {
    if (g_passTexture) glDeleteTextures(1, &g_passTexture);
    g_passTexture = 0;
}

// Relies on every state from setHostPassStates. Visible height at distance 3 is ±3, so the quad's
// y of ±4 fills the viewport vertically, and its x of ±8 covers any aspect up to 8/3. The red
// triangle lies behind the quad and fails depth and stencil, and the green one is culled, so a
// correct state set shows only the tiled quad.
void drawHostPass() {
    glBegin(GL_QUADS);  // the whole rectangle, facing the viewer
    glColor4f(0.15f, 0.1f, 0.25f, 1.f);
    glTexCoord2f(0, 0), glVertex3f(-8, -4, 0);
    glTexCoord2f(1, 0), glVertex3f(8, -4, 0);
    glTexCoord2f(1, 1), glVertex3f(8, 4, 0);
    glTexCoord2f(0, 1), glVertex3f(-8, 4, 0);
    glEnd();
    glBegin(GL_TRIANGLES);
    glColor4f(1.f, 0.f, 0.f, 1.f);  // behind the quad
    glTexCoord2f(0, 0), glVertex3f(-1, -1, -1);
    glTexCoord2f(1, 0), glVertex3f(1, -1, -1);
    glTexCoord2f(0, 1), glVertex3f(0, 1, -1);
    glColor4f(0.f, 1.f, 0.f, 1.f);  // in front of it, facing away
    glTexCoord2f(0, 0), glVertex3f(-1, -1, 1);
    glTexCoord2f(0, 1), glVertex3f(0, 1, 1);
    glTexCoord2f(1, 0), glVertex3f(1, -1, 1);
    glEnd();
}

namespace {

// The value starts at 0. An enum the context rejects leaves it unwritten and records a GL error,
// which the report's last line shows.
GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// GL returns the 16 values in column-major order, printed in that order with %.4g. For example,
// the modelview after translating by (0, 0, -3) prints "1 0 0 0 0 1 0 0 0 0 1 0 0 0 -3 1". The +1
// drops the leading space.
void matrix(std::string& out, const char* name, GLenum which) {
    GLfloat m[16];
    glGetFloatv(which, m);
    std::string text;
    for (float v : m) {
        char number[24];
        std::snprintf(number, sizeof number, " %.4g", double(v));
        text += number;
    }
    appendStateLine(out, name, "%s", text.c_str() + 1);
}

}  // namespace

// Builds one line per state group through appendStateLine. Enum values are printed in hex so they
// can be set against the GL headers.
std::string deviceStateReport() {
    std::string out;
    const auto on = [](GLenum cap) { return glIsEnabled(cap) ? "on" : "off"; };
    GLint box[4];
    glGetIntegerv(GL_VIEWPORT, box);
    appendStateLine(out, "viewport", "%d %d %d %d", box[0], box[1], box[2], box[3]);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    appendStateLine(out, "scissor", "%s %d %d %d %d", on(GL_SCISSOR_TEST), box[0], box[1], box[2], box[3]);
    appendStateLine(out, "depth", "%s func 0x%04x mask %d", on(GL_DEPTH_TEST), integer(GL_DEPTH_FUNC),
         integer(GL_DEPTH_WRITEMASK));
    appendStateLine(out, "cull", "%s face 0x%04x front 0x%04x", on(GL_CULL_FACE), integer(GL_CULL_FACE_MODE),
         integer(GL_FRONT_FACE));
    appendStateLine(out, "blend", "%s src 0x%04x 0x%04x dst 0x%04x 0x%04x equation 0x%04x", on(GL_BLEND), integer(kBlendSrcRgb),
         integer(kBlendSrcAlpha), integer(kBlendDstRgb), integer(kBlendDstAlpha), integer(kBlendEquation));
    appendStateLine(out, "stencil", "%s func 0x%04x ref %d mask 0x%x ops 0x%04x 0x%04x 0x%04x write 0x%x", on(GL_STENCIL_TEST),
         integer(GL_STENCIL_FUNC), integer(GL_STENCIL_REF), integer(GL_STENCIL_VALUE_MASK), integer(GL_STENCIL_FAIL),
         integer(GL_STENCIL_PASS_DEPTH_FAIL), integer(GL_STENCIL_PASS_DEPTH_PASS), integer(GL_STENCIL_WRITEMASK));
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    appendStateLine(out, "colour-mask", "%d %d %d %d", mask[0], mask[1], mask[2], mask[3]);
    if (hasSrgbWrites()) appendStateLine(out, "srgb-writes", "%s", on(kFramebufferSrgb));
    appendStateLine(out, "texture", "%s unit 0x%04x bound %s env 0x%04x", on(GL_TEXTURE_2D), integer(kActiveTexture),
         GLuint(integer(GL_TEXTURE_BINDING_2D)) == passTexture() ? "host" : "other", [] {
             GLint mode = 0;
             glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
             return mode;
         }());
    appendStateLine(out, "matrix-mode", "0x%04x", integer(GL_MATRIX_MODE));
    matrix(out, "projection", GL_PROJECTION_MATRIX);
    matrix(out, "modelview", GL_MODELVIEW_MATRIX);
    matrix(out, "texture-matrix", GL_TEXTURE_MATRIX);
    GLint polygon[2];  // front and back
    glGetIntegerv(GL_POLYGON_MODE, polygon);
    appendStateLine(out, "fixed-function", "lighting %s fog %s alpha-test %s shade 0x%04x polygon 0x%04x 0x%04x",
         on(GL_LIGHTING), on(GL_FOG), on(GL_ALPHA_TEST), integer(GL_SHADE_MODEL), polygon[0], polygon[1]);
    appendStateLine(out, "program", "%d array-buffer %d", integer(kCurrentProgram), integer(kArrayBufferBinding));
    appendStateLine(out, "client-arrays", "vertex %s colour %s texcoord %s", on(GL_VERTEX_ARRAY), on(GL_COLOR_ARRAY),
         on(GL_TEXTURE_COORD_ARRAY));
    // Read last, so the one pending error code it returns may come from any of the queries above,
    // such as an enum the context does not know.
    appendStateLine(out, "error", "0x%04x", glGetError());
    return out;
}

}  // namespace sim
