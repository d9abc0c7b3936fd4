#pragma once
// One running GUI for the whole test program (the library's system exists once per process): a game
// folder of its own whose datafiles/ is the build's, and the GUI manager started as at the host's
// first game-mode change, on the null renderer.
#include <CEGUI/CEGUI.h>

#include <string>

#include "core/host/HostAbi.h"

namespace testsupport {
class FakeHost;
}

namespace guitest {

// The stand-in host the GUI runs on (a stage's notes, the event hub, the host's heap).
testsupport::FakeHost& fakeHost();

// The test game folder (host folder of the plug-in while the program runs).
const std::string& gameFolder();
void writeFile(const std::string& relative, const std::string& text);
std::string readFile(const std::string& relative);

CEGUI::GUIContext& context();
// The host's game mode as the GUI reads it.
void setGameMode(int mode);

// The host's per-frame drawing: the call through its call site, what the call site's original target
// last got, and how often the host's HUD was drawn through drawHud().
void hostFrame(rbr::abi::HostFrameObject* self);
rbr::abi::FrameDrawFn frameCallSite();
void RBR_THISCALL recordFrameCall(rbr::abi::HostFrameObject* self);
rbr::abi::HostFrameObject*& lastFrameObject();
int& hudCalls();
CEGUI::Window* root();  // "root", parent of every plug-in window

// A frame window under "root" for a test's controls, destroyed with the object.
class Scratch {
public:
    Scratch();
    ~Scratch();
    CEGUI::Window* frame;
    template <class T = CEGUI::Window>
    T* add(const char* type) {
        CEGUI::Window* w = CEGUI::WindowManager::getSingleton().createWindow(type);
        frame->addChild(w);
        return static_cast<T*>(w);
    }
};

}  // namespace guitest
