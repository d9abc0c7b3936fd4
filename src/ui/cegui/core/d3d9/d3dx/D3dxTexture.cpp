// The two D3DX texture functions the GUI library's Direct3D 9 renderer calls (see D3dxMath.cpp for
// why they are here): a texture of one level, and filling its surface from memory without scaling.
#include <d3dx9.h>

#include <cstring>

namespace {

bool compressed(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

// Bytes of one row of `width` pixels, or of one row of 4x4 blocks; 0 for a format not handled here.
UINT rowBytes(D3DFORMAT format, UINT width) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return width * 4;
    case D3DFMT_R8G8B8: return width * 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5: return width * 2;
    case D3DFMT_DXT1: return (width + 3) / 4 * 8;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return (width + 3) / 4 * 16;
    default: return 0;
    }
}

}  // namespace

HRESULT WINAPI D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
    if (!device || !texture || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    return device->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
}

// Copies the source rectangle to the surface's top left, as D3DX_FILTER_NONE does; the same format,
// or 24-bit BGR into a 32-bit surface. Other conversions, palettes and colour keys are not needed.
HRESULT WINAPI D3DXLoadSurfaceFromMemory(IDirect3DSurface9* surface, const PALETTEENTRY*, const RECT* destRect,
                                         const void* source, D3DFORMAT sourceFormat, UINT sourcePitch,
                                         const PALETTEENTRY*, const RECT* sourceRect, DWORD, D3DCOLOR) {
    if (!surface || !source || !sourceRect) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    if (FAILED(surface->GetDesc(&desc))) return D3DERR_INVALIDCALL;
    const bool expand = sourceFormat == D3DFMT_R8G8B8 &&
                        (desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8);
    if (!expand && sourceFormat != desc.Format) return D3DERR_INVALIDCALL;
    if (rowBytes(sourceFormat, 1) == 0) return D3DERR_INVALIDCALL;
    const LONG width = sourceRect->right - sourceRect->left;
    const LONG height = sourceRect->bottom - sourceRect->top;
    if (width <= 0 || height <= 0 || static_cast<UINT>(width) > desc.Width ||
        static_cast<UINT>(height) > desc.Height)
        return D3DERR_INVALIDCALL;

    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, destRect, 0))) return D3DERR_INVALIDCALL;
    const bool blocks = compressed(sourceFormat);
    const LONG rows = blocks ? (height + 3) / 4 : height;
    const LONG firstRow = blocks ? sourceRect->top / 4 : sourceRect->top;
    const UINT skip = rowBytes(sourceFormat, static_cast<UINT>(sourceRect->left));
    const auto* in = static_cast<const BYTE*>(source) + static_cast<size_t>(firstRow) * sourcePitch + skip;
    auto* out = static_cast<BYTE*>(locked.pBits);
    for (LONG row = 0; row < rows; ++row, in += sourcePitch, out += locked.Pitch) {
        if (!expand) {
            std::memcpy(out, in, rowBytes(sourceFormat, static_cast<UINT>(width)));
            continue;
        }
        for (LONG x = 0; x < width; ++x) {
            out[x * 4 + 0] = in[x * 3 + 0];
            out[x * 4 + 1] = in[x * 3 + 1];
            out[x * 4 + 2] = in[x * 3 + 2];
            out[x * 4 + 3] = 0xFF;
        }
    }
    surface->UnlockRect();
    return D3D_OK;
}
