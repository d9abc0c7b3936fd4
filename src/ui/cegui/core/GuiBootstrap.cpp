#include "ui/cegui/core/GuiBootstrap.h"

#include <CEGUI/CEGUI.h>

#include "core/LogLine.h"
#include "core/Settings.h"
#include "platform/Files.h"
#include "ui/cegui/widgets/RbrMultiColumnList.h"
#include "ui/cegui/widgets/RbrSpinner.h"
#include "ui/cegui/core/RendererBootstrap.h"

namespace rbr::ui::cegui {

namespace {

// The library writes its own log; without a logger of ours it would land in the working folder.
void createLogger() {
    if (CEGUI::Logger::getSingletonPtr()) return;
    CEGUI::Exception::setStdErrEnabled(false);
    auto* logger = new CEGUI::DefaultLogger();
    const std::string folder = LogLine::filePath().substr(0, LogLine::filePath().find_last_of("\\/") + 1);
    logger->setLogFilename(platform::nativePath((folder + "Korvane-GUI.log").c_str()).c_str());
}

void setResourceGroups() {
    auto* provider = static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
    for (const char* group : {"schemes", "imagesets", "fonts", "layouts", "looknfeels", "lua_scripts"})
        provider->setResourceGroupDirectory(group, platform::nativePath((dataFolder() + group).c_str()).c_str());
    CEGUI::Scheme::setDefaultResourceGroup("schemes");
    CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
    CEGUI::Font::setDefaultResourceGroup("fonts");
    CEGUI::WindowManager::setDefaultResourceGroup("layouts");
    CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeels");
    if (CEGUI::ScriptModule* scripts = CEGUI::System::getSingleton().getScriptingModule())
        scripts->setDefaultResourceGroup("lua_scripts");
}

// Pixel sizes as drawn, whatever the display: windows are laid out in pixels.
void loadSkin() {
    CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLook.scheme");
    CEGUI::FontManager::getSingleton().createFromFile("DejaVuSans-10.font").setAutoScaled(CEGUI::ASM_Disabled);
    for (auto it = CEGUI::ImageManager::getSingleton().getIterator(); !it.isAtEnd(); ++it) {
        if (it.getCurrentKey().find("TaharezLook/") != 0) continue;
        if (auto* image = dynamic_cast<CEGUI::BasicImage*>(it.getCurrentValue().first))
            image->setAutoScaled(CEGUI::ASM_Disabled);
    }
}

// A window drawn through a texture of its own clears the texture the moment it changes, which is mostly
// outside the GUI's draw (input, the host's reports), in whatever state the host had then: a colour
// write mask without alpha, a scissor test. Those about to be drawn again are cleared in the GUI's state.
void clearChangedSurfaces() {
    for (auto it = CEGUI::WindowManager::getSingleton().getIterator(); !it.isAtEnd(); ++it) {
        CEGUI::Window* window = it.getCurrentValue();
        CEGUI::RenderingSurface* surface = window->getRenderingSurface();
        if (!surface || !surface->isRenderingWindow() || !surface->isInvalidated() || !window->isEffectiveVisible())
            continue;
        static_cast<CEGUI::RenderingWindow*>(surface)->getTextureTarget().clear();
    }
}

}  // namespace

std::string dataFolder() { return pluginFile("Plugins\\Korvane\\datafiles\\"); }

void startGui(void* device) {
    createLogger();
    startRenderer(device);
    setResourceGroups();
    RbrSpinner::registerType();
    RbrMultiColumnList::registerType();
    loadSkin();
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    context.setDefaultFont("DejaVuSans-10");
    context.getMouseCursor().setDefaultImage(static_cast<const CEGUI::Image*>(nullptr));
    context.setDefaultTooltipType("TaharezLook/Tooltip");
}

void shutdownGui() { stopRenderer(); }

void renderGui(float seconds) {
    CEGUI::System& system = CEGUI::System::getSingleton();
    // Animations run on the system's clock, tooltips and auto-repeat on the context's.
    system.injectTimePulse(seconds);
    system.getDefaultGUIContext().injectTimePulse(seconds);
    if (!beginGuiDraw()) return;
    // The host draws on after its call with the state it had: the GUI's draw leaves none of its own.
    struct HostState {
        ~HostState() { endGuiDraw(); }
    } keep;
    clearChangedSurfaces();
    system.renderAllGUIContexts();
}

}  // namespace rbr::ui::cegui
