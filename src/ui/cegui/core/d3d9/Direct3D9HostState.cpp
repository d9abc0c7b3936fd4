// The host's Direct3D 9 state around the GUI's draw: a state block of everything captured before and
// applied after. The library's renderer sets what it draws with but not what a host may leave set
// that spoils it (a stencil test, a colour write mask, sRGB writes, a texture transform, clip planes,
// a blend operation); those are set here.
#include <d3d9.h>

#include <initializer_list>
#include <utility>

#include "ui/cegui/core/RendererBootstrap.h"
#include "ui/cegui/core/d3d9/Direct3D9Device.h"

namespace rbr::ui::cegui {

namespace {

IDirect3DDevice9* g_device = nullptr;
IDirect3DStateBlock9* g_block = nullptr;

void setGuiStates(IDirect3DDevice9* d) {
    for (const auto& [state, value] : std::initializer_list<std::pair<D3DRENDERSTATETYPE, DWORD>>{
             {D3DRS_STENCILENABLE, FALSE},
             {D3DRS_TWOSIDEDSTENCILMODE, FALSE},
             {D3DRS_COLORWRITEENABLE, 0xf},
             {D3DRS_SRGBWRITEENABLE, FALSE},
             {D3DRS_BLENDOP, D3DBLENDOP_ADD},
             {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
             {D3DRS_CLIPPLANEENABLE, 0},
             {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
             {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
             {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
             {D3DRS_DEPTHBIAS, 0},
             {D3DRS_SLOPESCALEDEPTHBIAS, 0},
             {D3DRS_WRAP0, 0},
             {D3DRS_POINTSPRITEENABLE, FALSE},
             {D3DRS_ANTIALIASEDLINEENABLE, FALSE},
         })
        d->SetRenderState(state, value);
    d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_CURRENT);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, FALSE);
    d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    d->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0);
    d->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, 0);
    d->SetStreamSourceFreq(0, 1);
}

}  // namespace

namespace d3d9 {

bool createHostStateBlock(IDirect3DDevice9* device) {
    releaseHostStateBlock();
    g_device = device;
    return SUCCEEDED(device->CreateStateBlock(D3DSBT_ALL, &g_block));
}

void releaseHostStateBlock() {
    if (g_block) g_block->Release();
    g_block = nullptr;
}

}  // namespace d3d9

// A lost device draws nothing: the GUI waits for the host's Reset.
bool beginGuiDraw() {
    if (!g_block || d3d9::deviceResetPending() || g_device->TestCooperativeLevel() != D3D_OK) return false;
    if (FAILED(g_block->Capture())) return false;
    setGuiStates(g_device);
    return true;
}

void endGuiDraw() {
    if (g_block) g_block->Apply();
}

}  // namespace rbr::ui::cegui
