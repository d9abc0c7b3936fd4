// The host's 3D pass on the window's Direct3D 9 device.
#include "window/HostPass.h"

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cstdio>

#include "host/HostMemory.h"
#include "window/GameWindow.h"

namespace sim {

namespace {

// Positions and texture coordinates only: the colour comes from the texture factor, so a vertex
// format someone else left is no format of the pass's vertices.
constexpr DWORD kPassFormat = D3DFVF_XYZ | D3DFVF_TEX1;
// Layout must match kPassFormat: three position floats, then two texture-coordinate floats, giving
// a 20-byte stride.
struct Vertex {
    float x, y, z, u, v;
};

// The device that openWindow stored in image(). Every function here needs an open window.
IDirect3DDevice9* device() { return static_cast<IDirect3DDevice9*>(image().graphicsDevice); }

// In the managed pool: it outlives a Reset of the device.
IDirect3DTexture9* g_passTexture = nullptr;

// Creates the texture on the first call and returns the cached pointer afterwards. If
// CreateTexture fails, the function returns at once without filling anything.
IDirect3DTexture9* passTexture() {
    if (g_passTexture || FAILED(device()->CreateTexture(kPassTextureSize, kPassTextureSize, 1, 0, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_MANAGED, &g_passTexture, nullptr)))
        return g_passTexture;
    D3DLOCKED_RECT locked;
    // If the lock fails, the texture is still returned, just unfilled.
    if (SUCCEEDED(g_passTexture->LockRect(0, &locked, nullptr, 0))) {
        for (int y = 0; y < kPassTextureSize; ++y) {
            // Rows are addressed through Pitch, which may be wider than 4 × kPassTextureSize
            // bytes.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < kPassTextureSize; ++x) {
                const auto t = hostPassTexel(x, y);
                // hostPassTexel's bytes are read as red, green, blue, alpha, the same order the
                // OpenGL pass uploads as GL_RGBA, so both passes show the same texels.
                row[x] = D3DCOLOR_ARGB(t[3], t[0], t[1], t[2]);
            }
        }
        g_passTexture->UnlockRect(0);
    }
    return g_passTexture;
}

void renderStates(IDirect3DDevice9* d, std::initializer_list<std::pair<D3DRENDERSTATETYPE, DWORD>> states) {
    for (const auto& s : states) d->SetRenderState(s.first, s.second);
}

// The colour of each primitive comes from the texture factor that the stage ADD combines with the
// texel. The vertices are read from caller memory with the stride of Vertex.
void draw(IDirect3DDevice9* d, D3DCOLOR colour, const Vertex* vertices, UINT triangles) {
    d->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, vertices, sizeof(Vertex));
}

}  // namespace

// Device Clear is limited by both the viewport and the scissor, so the full-window viewport and a
// disabled scissor come first, making the stencil clear reach the whole frame. The viewport is
// narrowed to the pass rectangle after that.
void setHostPassStates() {
    IDirect3DDevice9* d = device();
    const PassRect r = hostPassRect();
    // The stencil buffer of the whole frame, for the pass's "each pixel once".
    const D3DVIEWPORT9 screen{0, 0, DWORD(windowWidth()), DWORD(windowHeight()), 0.f, 1.f};
    d->SetViewport(&screen);
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    d->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.f, 0);
    // Direct3D counts y from the top like PassRect, so r.y is used as it stands, unlike the
    // flipped y of the OpenGL pass.
    const D3DVIEWPORT9 viewport{DWORD(r.x), DWORD(r.y), DWORD(r.width), DWORD(r.height), 0.f, 1.f};
    d->SetViewport(&viewport);
    D3DXMATRIX m;
    const float aspect = float(r.width) / float(r.height);
    // The left-handed projection looks toward +z, so the view moves the scene +3. The quad at z=0
    // ends up at distance 3, the "behind" triangle at z=1 at distance 4 and the "away" triangle at
    // z=-1 at distance 2.
    d->SetTransform(D3DTS_PROJECTION, D3DXMatrixPerspectiveOffCenterLH(&m, -aspect, aspect, -1, 1, 1, 10));
    d->SetTransform(D3DTS_VIEW, D3DXMatrixTranslation(&m, 0, 0, 3));
    d->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&m));
    // Scales texture coordinates by 3 and 2, so with wrap addressing the texture tiles 3×2 over
    // the quad, as in the OpenGL pass. D3DTTFF_COUNT2 below is what applies this matrix to the two
    // coordinates.
    d->SetTransform(D3DTS_TEXTURE0, D3DXMatrixScaling(&m, 3, 2, 1));
    // D3DCULL_CCW culls faces that are counterclockwise on screen, so clockwise faces are front.
    // ONE, ZERO with ADD writes the source unchanged while blending reads as enabled.
    renderStates(d, {{D3DRS_ZENABLE, D3DZB_TRUE}, {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}, {D3DRS_ZWRITEENABLE, TRUE},
                     {D3DRS_CULLMODE, D3DCULL_CCW}, {D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_ONE},
                     {D3DRS_DESTBLEND, D3DBLEND_ZERO}, {D3DRS_BLENDOP, D3DBLENDOP_ADD}, {D3DRS_LIGHTING, FALSE},
                     {D3DRS_SHADEMODE, D3DSHADE_FLAT}});
    // Fixed-function processing in the pass's own vertex format, whatever format or shaders were
    // bound before.
    d->SetFVF(kPassFormat);
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
    d->SetTexture(0, passTexture());
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    // Colour is texel plus texture factor and alpha is texel times texture factor, matching GL_ADD
    // in the OpenGL pass.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // Disabling stage 1 ends the stage cascade, so only stage 0's result reaches the pixel.
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    // Left set for the rest of the frame: each pixel drawn once, no alpha written, sRGB writes.
    renderStates(d, {{D3DRS_STENCILENABLE, TRUE}, {D3DRS_STENCILFUNC, D3DCMP_EQUAL}, {D3DRS_STENCILREF, 0},
                     {D3DRS_STENCILMASK, 0xff}, {D3DRS_STENCILWRITEMASK, 0xff}, {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
                     {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP}, {D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT},
                     {D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                                  D3DCOLORWRITEENABLE_BLUE},
                     {D3DRS_SRGBWRITEENABLE, TRUE}});
}

// closeWindow calls this before it releases the device. The next setHostPassStates creates the
// texture anew.
void releaseHostPass() {
    if (g_passTexture) g_passTexture->Release();
    g_passTexture = nullptr;
}

void drawHostPass() {
    IDirect3DDevice9* d = device();
    // Clockwise on the screen is the front: the whole rectangle, facing the viewer.
    const Vertex quad[] = {{-8, 4, 0, 0, 0}, {8, 4, 0, 1, 0}, {8, -4, 0, 1, 1},
                           {-8, 4, 0, 0, 0}, {8, -4, 0, 1, 1}, {-8, -4, 0, 0, 1}};
    // "behind" is clockwise on screen, so it is a front face, but at distance 4 it fails the depth
    // test against the quad. "away" is counterclockwise, so it is culled.
    const Vertex behind[] = {{0, 1, 1, 0, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}};
    const Vertex away[] = {{0, 1, -1, 0, 1}, {-1, -1, -1, 0, 0}, {1, -1, -1, 1, 0}};
    // The quad's factor is the OpenGL colour (0.15, 0.1, 0.25) scaled to bytes. For example, 0.15
    // × 255 ≈ 38 gives 0x26, 0.1 × 255 ≈ 26 gives 0x1a and 0.25 × 255 ≈ 64 gives 0x40.
    draw(d, D3DCOLOR_ARGB(0xff, 0x26, 0x1a, 0x40), quad, 2);
    draw(d, D3DCOLOR_ARGB(0xff, 0xff, 0, 0), behind, 1);
    draw(d, D3DCOLOR_ARGB(0xff, 0, 0xff, 0), away, 1);
}

namespace {

// The value starts at 0, which is what gets printed if the device does not write it. The same
// holds for stage and sampler below.
unsigned long state(D3DRENDERSTATETYPE which) {
    DWORD value = 0;
    device()->GetRenderState(which, &value);
    return value;
}

unsigned long stage(DWORD unit, D3DTEXTURESTAGESTATETYPE which) {
    DWORD value = 0;
    device()->GetTextureStageState(unit, which, &value);
    return value;
}

unsigned long sampler(D3DSAMPLERSTATETYPE which) {
    DWORD value = 0;
    device()->GetSamplerState(0, which, &value);
    return value;
}

// Printed row by row. Direct3D's row-vector matrices put the translation in the last row, at
// positions 13 to 15, which are the same positions the OpenGL report's column-major order gives,
// so the two reports line up.
void matrix(std::string& out, const char* name, D3DTRANSFORMSTATETYPE which) {
    D3DMATRIX m{};
    device()->GetTransform(which, &m);
    std::string text;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            char number[24];
            std::snprintf(number, sizeof number, " %.4g", double(m.m[row][column]));
            text += number;
        }
    appendStateLine(out, name, "%s", text.c_str() + 1);
}

// GetTexture adds a reference to what it returns, so that reference is released here once the
// comparison is done.
const char* boundTexture() {
    IDirect3DBaseTexture9* bound = nullptr;
    device()->GetTexture(0, &bound);
    if (!bound) return "none";
    const bool host = bound == passTexture();
    bound->Release();
    return host ? "host" : "other";
}

}  // namespace

// Reports the device state raw as decimal or hex values, with one line per group as in the OpenGL
// report but with no error line.
std::string deviceStateReport() {
    IDirect3DDevice9* d = device();
    std::string out;
    D3DVIEWPORT9 v{};
    d->GetViewport(&v);
    appendStateLine(out, "viewport", "%lu %lu %lu %lu", v.X, v.Y, v.Width, v.Height);
    RECT scissor{};
    d->GetScissorRect(&scissor);
    appendStateLine(out, "scissor", "%lu %ld %ld %ld %ld", state(D3DRS_SCISSORTESTENABLE), scissor.left, scissor.top,
         scissor.right, scissor.bottom);
    appendStateLine(out, "depth", "%lu func %lu write %lu", state(D3DRS_ZENABLE), state(D3DRS_ZFUNC), state(D3DRS_ZWRITEENABLE));
    appendStateLine(out, "cull", "%lu fill %lu shade %lu", state(D3DRS_CULLMODE), state(D3DRS_FILLMODE), state(D3DRS_SHADEMODE));
    appendStateLine(out, "blend", "%lu src %lu dst %lu op %lu separate %lu", state(D3DRS_ALPHABLENDENABLE),
         state(D3DRS_SRCBLEND), state(D3DRS_DESTBLEND), state(D3DRS_BLENDOP), state(D3DRS_SEPARATEALPHABLENDENABLE));
    appendStateLine(out, "stencil", "%lu func %lu ref %lu mask 0x%lx ops %lu %lu %lu write 0x%lx", state(D3DRS_STENCILENABLE),
         state(D3DRS_STENCILFUNC), state(D3DRS_STENCILREF), state(D3DRS_STENCILMASK), state(D3DRS_STENCILFAIL),
         state(D3DRS_STENCILZFAIL), state(D3DRS_STENCILPASS), state(D3DRS_STENCILWRITEMASK));
    appendStateLine(out, "colour-mask", "0x%lx", state(D3DRS_COLORWRITEENABLE));
    appendStateLine(out, "srgb-writes", "%lu", state(D3DRS_SRGBWRITEENABLE));
    appendStateLine(out, "fixed-function", "lighting %lu fog %lu alpha-test %lu texture-factor 0x%08lx",
         state(D3DRS_LIGHTING), state(D3DRS_FOGENABLE), state(D3DRS_ALPHATESTENABLE), state(D3DRS_TEXTUREFACTOR));
    DWORD format = 0;
    d->GetFVF(&format);
    IDirect3DVertexShader9* vertexShader = nullptr;
    IDirect3DPixelShader9* pixelShader = nullptr;
    d->GetVertexShader(&vertexShader);
    d->GetPixelShader(&pixelShader);
    appendStateLine(out, "vertices", "format 0x%lx shaders %s %s", format, vertexShader ? "set" : "none",
         pixelShader ? "set" : "none");
    // GetVertexShader and GetPixelShader add a reference to each shader they return, so each one
    // found is released here.
    if (vertexShader) vertexShader->Release();
    if (pixelShader) pixelShader->Release();
    appendStateLine(out, "texture", "%s colour %lu %lu %lu alpha %lu %lu %lu transform %lu stage1 %lu", boundTexture(),
         stage(0, D3DTSS_COLOROP), stage(0, D3DTSS_COLORARG1), stage(0, D3DTSS_COLORARG2), stage(0, D3DTSS_ALPHAOP),
         stage(0, D3DTSS_ALPHAARG1), stage(0, D3DTSS_ALPHAARG2), stage(0, D3DTSS_TEXTURETRANSFORMFLAGS),
         stage(1, D3DTSS_COLOROP));
    appendStateLine(out, "sampler", "filter %lu %lu address %lu %lu", sampler(D3DSAMP_MINFILTER), sampler(D3DSAMP_MAGFILTER),
         sampler(D3DSAMP_ADDRESSU), sampler(D3DSAMP_ADDRESSV));
    matrix(out, "projection", D3DTS_PROJECTION);
    matrix(out, "view", D3DTS_VIEW);
    matrix(out, "world", D3DTS_WORLD);
    matrix(out, "texture-matrix", D3DTS_TEXTURE0);
    return out;
}

}  // namespace sim
