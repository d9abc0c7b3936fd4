#pragma once
// The GUI library's resource groups on the built game folder's data files, for the benchmarks that run
// the library on its null renderer (the plug-in's own start needs a host folder). Needs KORVANE_GAME_DIR.
#include <CEGUI/CEGUI.h>

#include <string>

inline void useGameFolderResources() {
    auto* provider = static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
    const std::string data = std::string(KORVANE_GAME_DIR) + "/Plugins/Korvane/datafiles/";
    for (const char* group : {"schemes", "imagesets", "fonts", "looknfeels"})
        provider->setResourceGroupDirectory(group, data + group);
    CEGUI::Scheme::setDefaultResourceGroup("schemes");
    CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
    CEGUI::Font::setDefaultResourceGroup("fonts");
    CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeels");
}
