// The GUI's window tree for the host simulator's `gui` command. Only the builds the simulator loads
// (Linux, and the Windows test builds under wine) have this entry; the player's DLL exports nothing but
// RBR_CreatePlugin.
//
//   KorvaneSimulatorGui() -> the tree text (see ui/cegui/WindowTree.h), empty while the GUI does not run;
//                            valid until the next call
#include <string>

#include "core/host/HostAbi.h"
#include "ui/cegui/core/WindowTree.h"

RBR_EXPORT const char* KorvaneSimulatorGui() {
    static std::string text;
    try {
        text = rbr::ui::cegui::windowTreeText();
    } catch (...) {
        text.clear();  // never into the host
    }
    return text.c_str();
}
