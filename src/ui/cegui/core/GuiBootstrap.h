#pragma once
// Starting, driving and (after a failed start) releasing the GUI library; renderer-neutral apart
// from the renderer's own start (RendererBootstrap.h).
#include <string>

namespace rbr::ui::cegui {

// "Plugins\Korvane\datafiles\" below the host's folder.
std::string dataFolder();

// Starts the library on `device`: resource groups on the data folder, the spinner type, the skin and
// the font, defaults of the GUI context. Throws the library's exception when anything is missing.
void startGui(void* device);
// Releases whatever startGui made (only after a failed start: the running GUI lives until exit).
void shutdownGui();
// One frame of the GUI: the time pulse, then the rendering in the device state the GUI needs, the
// host's state kept around it.
void renderGui(float seconds);

}  // namespace rbr::ui::cegui
