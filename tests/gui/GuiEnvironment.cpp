#include "GuiEnvironment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/Settings.h"
#include "core/host/Host.h"
#include "../unit/support/FakeHost.h"
#include "ui/cegui/PaceNoteUiManager.h"

namespace guitest {

namespace fs = std::filesystem;
using rbr::ui::cegui::PaceNoteUiManager;

namespace {

// The host as far as the GUI sees it: a device (the null renderer draws on nothing) and a game mode,
// found through the platform's module stand-in. The code page's drawing call has no target, so the
// tests draw nothing.
std::unique_ptr<testsupport::FakeHost>& host() {
    static std::unique_ptr<testsupport::FakeHost> standIn;
    return standIn;
}
rbr::abi::HostImage& hostImage() { return host()->image; }
}  // namespace

testsupport::FakeHost& fakeHost() { return *host(); }

namespace {

std::string& folder() {
    static std::string path;
    return path;
}

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "korvane-gui-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(templ.data()));
        folder() = templ;
        fs::create_directories(templ + "/Plugins/Korvane");
        fs::create_directory_symlink(fs::path(KORVANE_GAME_DIR) / "Plugins/Korvane/datafiles",
                                     templ + "/Plugins/Korvane/datafiles");
        fs::create_directory_symlink(fs::path(KORVANE_GAME_DIR) / "Plugins/Korvane/language",
                                     templ + "/Plugins/Korvane/language");
        rbr::setHostFolder(templ);
        static int device;
        host() = std::make_unique<testsupport::FakeHost>();
        hostImage().graphicsDevice = &device;
        // The host tells its listeners while its image still holds the old mode, 0 at the first change.
        PaceNoteUiManager::getInstance().onGameModeNotification(1);
        hostImage().gameMode = 1;
        ASSERT_TRUE(PaceNoteUiManager::getInstance().running()) << "the GUI did not start on the null renderer";
    }
    void TearDown() override {
        host().reset();
        rbr::setHostFolder("");
        std::error_code ignored;
        fs::remove_all(folder(), ignored);
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

const std::string& gameFolder() { return folder(); }

void writeFile(const std::string& relative, const std::string& text) {
    const fs::path target = fs::path(folder()) / relative;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << text;
}

std::string readFile(const std::string& relative) {
    std::ifstream in(fs::path(folder()) / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void setGameMode(int mode) { hostImage().gameMode = mode; }

CEGUI::GUIContext& context() { return CEGUI::System::getSingleton().getDefaultGUIContext(); }
CEGUI::Window* root() { return PaceNoteUiManager::getInstance().rootWindow(); }

Scratch::Scratch() : frame(CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/FrameWindow")) {
    frame->setArea(CEGUI::URect(CEGUI::UDim(0, 10), CEGUI::UDim(0, 10), CEGUI::UDim(0, 410), CEGUI::UDim(0, 310)));
    root()->addChild(frame);
}

Scratch::~Scratch() { CEGUI::WindowManager::getSingleton().destroyWindow(frame); }

}  // namespace guitest
