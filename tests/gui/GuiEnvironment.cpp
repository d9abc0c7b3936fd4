/*
 * Registers a gtest global environment that runs once for the whole test program. Before any test
 * it creates a temporary game folder with symlinks to the build's datafiles and language folders,
 * points the host folder at it, builds a FakeHost with a device, a frame-draw call site and a HUD
 * counter, and starts the GUI through a game-mode notification. After all tests it deletes the
 * host and removes the folder. The free functions give tests that folder, file reading and writing
 * under it, the game mode, the recorded frame calls and a scratch window under root.
 */
#include "GuiEnvironment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakeHost.h"
#include "core/Settings.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace guitest {

namespace fs = std::filesystem;
using rbr::ui::cegui::PaceNoteUiManager;

namespace {

// The host as far as the GUI sees it: a device (the null renderer draws on nothing), a game mode, the
// per-frame drawing call site and the HUD.
// A stand-in with the host's event hub and heap, so the editor's windows can listen and edit a stage.
testsupport::FakeHost*& host() {
    // Null until the environment's SetUp runs and again after TearDown.
    static testsupport::FakeHost* standIn = nullptr;
    return standIn;
}
rbr::abi::HostImage& hostImage() { return host()->image; }

std::string& folder() {
    static std::string path;
    return path;
}

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in the buffer it is given, so the string's own writable
        // data() is passed and then holds the created path.
        std::string templ = (fs::temp_directory_path() / "korvane-gui-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(templ.data()));
        folder() = templ;
        fs::create_directories(templ + "/Plugins/Korvane");
        fs::create_directory_symlink(fs::path(KORVANE_GAME_DIR) / "Plugins/Korvane/datafiles",
                                     templ + "/Plugins/Korvane/datafiles");
        fs::create_directory_symlink(fs::path(KORVANE_GAME_DIR) / "Plugins/Korvane/language",
                                     templ + "/Plugins/Korvane/language");
        rbr::setHostFolder(templ);
        host() = new testsupport::FakeHost;
        // Static so the address given to the host stays valid after SetUp returns.
        static int device;
        hostImage().graphicsDevice = &device;
        host()->code.frameDrawCall = &recordFrameCall;
        hostImage().functions.drawHud = [] { ++hudCalls(); };
        // The host tells its listeners while its image still holds the old mode, 0 at the first change.
        PaceNoteUiManager::getInstance().onGameModeNotification(1);
        hostImage().gameMode = 1;
        // Checked after the mode change, because the GUI is started by that notification.
        ASSERT_TRUE(PaceNoteUiManager::getInstance().running()) << "the GUI did not start on the null renderer";
    }
    void TearDown() override {
        delete host();
        host() = nullptr;
        rbr::setHostFolder("");
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder(), ignored);
    }
};

// Registered during static initialisation so gtest runs it before the first test; gtest takes
// ownership of the environment.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

// Valid only between the environment's SetUp and TearDown, because it dereferences the stored
// pointer.
testsupport::FakeHost& fakeHost() { return *host(); }

const std::string& gameFolder() { return folder(); }

void writeFile(const std::string& relative, const std::string& text) {
    const fs::path target = fs::path(folder()) / relative;
    fs::create_directories(target.parent_path());
    // Binary mode writes the bytes of text unchanged, with no newline conversion.
    std::ofstream(target, std::ios::binary) << text;
}

std::string readFile(const std::string& relative) {
    std::ifstream in(fs::path(folder()) / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void setGameMode(int mode) { hostImage().gameMode = mode; }

rbr::abi::HostFrameObject*& lastFrameObject() {
    static rbr::abi::HostFrameObject* object = nullptr;
    return object;
}
int& hudCalls() {
    static int calls = 0;
    return calls;
}
void RBR_THISCALL recordFrameCall(rbr::abi::HostFrameObject* self) { lastFrameObject() = self; }
// Reads frameDrawCall at the moment of the call, so it runs whatever target the call site holds
// then, which is not always recordFrameCall.
void hostFrame(rbr::abi::HostFrameObject* self) { host()->code.frameDrawCall(self); }
rbr::abi::FrameDrawFn frameCallSite() { return host()->code.frameDrawCall; }

CEGUI::GUIContext& context() { return CEGUI::System::getSingleton().getDefaultGUIContext(); }
CEGUI::Window* root() { return PaceNoteUiManager::getInstance().rootWindow(); }

// URect takes the minimum and maximum corners, so the frame spans pixels 10 to 410 across and 10
// to 310 down, 400 by 300.
Scratch::Scratch() : frame(CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/FrameWindow")) {
    frame->setArea(CEGUI::URect(CEGUI::UDim(0, 10), CEGUI::UDim(0, 10), CEGUI::UDim(0, 410), CEGUI::UDim(0, 310)));
    root()->addChild(frame);
}

Scratch::~Scratch() { CEGUI::WindowManager::getSingleton().destroyWindow(frame); }

}  // namespace guitest
