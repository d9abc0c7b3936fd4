// The GUI library as built from third_party/ draws the stock skin on a real Direct3D 9 device under
// wine64 (with an X display): a frame window rendered into the back buffer, saved before Present.
#include <gtest/gtest.h>
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Direct3D9/Renderer.h>

#include <set>

// A static build of the library leaves the window renderer module to the program.
extern "C" CEGUI::FactoryModule& getWindowRendererFactoryModule();
extern "C" CEGUI::FactoryModule& getWindowFactoryModule() { return getWindowRendererFactoryModule(); }

namespace {

LRESULT CALLBACK windowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

struct Device {
    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    Device() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = windowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "korvane-gui-test";
        RegisterClassA(&wc);
        window = CreateWindowA("korvane-gui-test", "gui", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                               nullptr, wc.hInstance, nullptr);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (!window || !d3d) return;
        D3DPRESENT_PARAMETERS pp{};
        pp.Windowed = TRUE;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.hDeviceWindow = window;
        d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device);
    }
    ~Device() {
        if (device) device->Release();
        if (d3d) d3d->Release();
        if (window) DestroyWindow(window);
    }
};

// Distinct colours in the back buffer, read through a system-memory copy.
size_t distinctColours(IDirect3DDevice9* device, IDirect3DSurface9* back) {
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    std::set<uint32_t> colours;
    D3DLOCKED_RECT rect;
    if (copy && SUCCEEDED(device->GetRenderTargetData(back, copy)) && SUCCEEDED(copy->LockRect(&rect, nullptr, D3DLOCK_READONLY))) {
        for (UINT y = 0; y < desc.Height; y += 2)
            for (UINT x = 0; x < desc.Width; x += 2)
                colours.insert(static_cast<const uint32_t*>(static_cast<const void*>(static_cast<const char*>(rect.pBits) + y * rect.Pitch))[x] & 0xffffff);
        copy->UnlockRect();
    }
    if (copy) copy->Release();
    return colours.size();
}

TEST(GuiDirect3D9, DrawsTheSkinnedWindowIntoTheBackBuffer) {
    Device d;
    ASSERT_NE(d.device, nullptr) << "no Direct3D 9 device (is there an X display?)";
    CEGUI::Direct3D9Renderer::bootstrapSystem(d.device);
    auto* resources = static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
    for (const char* group : {"schemes", "imagesets", "fonts", "looknfeels"})
        resources->setResourceGroupDirectory(group, std::string("datafiles/") + group);
    CEGUI::Scheme::setDefaultResourceGroup("schemes");
    CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
    CEGUI::Font::setDefaultResourceGroup("fonts");
    CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeels");
    CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLook.scheme");
    CEGUI::FontManager::getSingleton().createFromFile("DejaVuSans-10.font");
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    context.setDefaultFont("DejaVuSans-10");
    CEGUI::Window* root = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "root");
    context.setRootWindow(root);
    CEGUI::Window* frame = CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/FrameWindow", "frame");
    frame->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 40), CEGUI::UDim(0, 40)));
    frame->setSize(CEGUI::USize(CEGUI::UDim(0, 400), CEGUI::UDim(0, 300)));
    frame->setText("Korvane");
    root->addChild(frame);

    size_t colours = 0;
    for (int i = 0; i < 3; ++i) {  // a few frames: the first ones upload the textures
        d.device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
        d.device->BeginScene();
        CEGUI::System::getSingleton().injectTimePulse(0.02f);
        CEGUI::System::getSingleton().renderAllGUIContexts();
        d.device->EndScene();
        if (i == 2) {  // before Present: a discarded back buffer is undefined afterwards
            IDirect3DSurface9* back = nullptr;
            ASSERT_EQ(d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
            EXPECT_EQ(D3DXSaveSurfaceToFileA("gui-direct3d9.png", D3DXIFF_PNG, back, nullptr, nullptr), D3D_OK);
            colours = distinctColours(d.device, back);
            back->Release();
        }
        d.device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // A cleared frame has one colour; the skinned window, its title text and borders bring many.
    EXPECT_GT(colours, 20u);
    CEGUI::Direct3D9Renderer::destroySystem();
}

}  // namespace
