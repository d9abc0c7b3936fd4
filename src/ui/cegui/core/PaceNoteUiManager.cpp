#include "ui/cegui/core/PaceNoteUiManager.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>

#include "core/GameMode.h"
#include "core/LogLine.h"
#include "core/Settings.h"
#include "core/host/Host.h"
#include "platform/Clock.h"
#include "ui/cegui/camera/CameraEditorWindow.h"
#include "ui/cegui/damage/CarDamageWindow.h"
#include "ui/cegui/core/ContextInput.h"
#include "ui/cegui/core/EditorServiceLinks.h"
#include "ui/cegui/core/GuiBootstrap.h"
#include "ui/cegui/core/RenderHook.h"
#include "ui/cegui/core/WindowHook.h"
#include "ui/cegui/recce/ReccePanel.h"
#include "platform/ProcessExit.h"

namespace rbr::ui::cegui {

namespace {

void logLine(const std::string& message) {
    LogLine line;
    if (!line.enabled) return;
    line << "rbr::ui::cegui::PaceNoteUiManager::onGameModeNotification() - " << message;
    line.commit();
}

void logFailure(const std::string& message) {
    logLine(message);
    // The diagnostic log is normally off: a GUI that cannot start must still be explained somewhere.
    std::fprintf(stderr, "[Korvane] the GUI could not start: %s\n", message.c_str());
    std::fflush(stderr);
}

}  // namespace

PaceNoteUiManager& PaceNoteUiManager::getInstance() {
    static PaceNoteUiManager instance;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return instance;
}

PaceNoteUiManager::PaceNoteUiManager()
    : EventSet(EventNamespace),
      modeListener_([this](void* argument) {
          if (argument) onGameModeNotification(*static_cast<int32_t*>(argument));
      }, this),
      input_(std::make_unique<ContextInput>(*this)),
      lastTick_(platform::tickCount()),
      showReplayHud_(false) {
    addListener(HostValue::GameModeList, modeListener_);
    showReplayHud_ = ShowReplayHudSetting().read();
}

PaceNoteUiManager::~PaceNoteUiManager() = default;

void PaceNoteUiManager::setModes(uint32_t value) {
    if (!running_ || value == modes_) return;
    modes_ = value;
    applyModes();
}

void PaceNoteUiManager::enableModes(uint32_t bits) { setModes(modes_ | bits); }
void PaceNoteUiManager::disableModes(uint32_t bits) { setModes(modes_ & ~bits); }
void PaceNoteUiManager::toggleModes(uint32_t bits) { setModes(modes_ ^ bits); }

void PaceNoteUiManager::applyModes() {
    updateCursorAndVisibility(gameMode());
    fire(EventModeChanged);
}

void PaceNoteUiManager::updateCursorAndVisibility(int32_t mode) {
    if (!running_) return;
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    if (modes_) context.getMouseCursor().setDefaultImage("TaharezLook/MouseArrow");
    else context.getMouseCursor().setDefaultImage(static_cast<const CEGUI::Image*>(nullptr));
    rootWindow_->setVisible(modes_ != 0 && gamemode::showsPluginGui(mode));
}

void PaceNoteUiManager::setShowReplayHUD(bool value) {
    if (value != showReplayHud_) ShowReplayHudSetting().write(value);
    showReplayHud_ = value;
}

void PaceNoteUiManager::onGameModeNotification(int32_t newMode) {
    try {
        if (gameMode() == 0 && !startTried_) start();
        if (running_ && newMode == gamemode::StageLoading && !windowHook_)
            windowHook_ = std::make_unique<WindowHook>(mainWindow(), *input_);
        updateCursorAndVisibility(newMode);
    } catch (const CEGUI::Exception& e) {
        logFailure(e.getMessage().c_str());
    } catch (const std::exception& e) {
        logFailure(e.what());
    }
}

// Any failure leaves the GUI off: modes stay 0, no render hook, the library released.
void PaceNoteUiManager::start() {
    startTried_ = true;
    // A host without a screen (the simulator run headless) has nothing to draw on: no failure.
    if (!graphicsDevice()) {
        logLine("no graphics device: the GUI stays off");
        return;
    }
    try {
        bootstrap();
    } catch (...) {
        rootWindow_ = nullptr;
        shutdownGui();
        throw;
    }
    try {
        createWindowTree();
    } catch (...) {
        // The windows built so far keep their library objects, so the library stays; without the sheet
        // nothing of it is drawn or takes input, and with the modes held at 0 nothing opens.
        rootWindow_->hide();
        CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(nullptr);
        disconnectEditorService();
        throw;
    }
    running_ = true;
    installRenderHook();
}

// Every long-lived window, and the editor's links to them, before the GUI counts as running.
void PaceNoteUiManager::createWindowTree() {
    connectEditorService(*this);
    CarDamageWindow::getInstance();
    CameraEditorWindow::getInstance();
    ReccePanel::getInstance();
}

void PaceNoteUiManager::bootstrap() {
    startGui(graphicsDevice());
    CEGUI::Window* sheet = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "paceNoteRoot");
    CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(sheet);
    rootWindow_ = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "root");
    rootWindow_->hide();
    sheet->addChild(rootWindow_);
    for (CEGUI::Window* window : {rootWindow_, sheet})
        window->subscribeEvent(CEGUI::Window::EventMouseDoubleClick,
                               CEGUI::Event::Subscriber(&PaceNoteUiManager::onDoubleClick, this));
}

void PaceNoteUiManager::installRenderHook() {
    renderPatch_ = redirectFrameCall();
}

bool PaceNoteUiManager::onDoubleClick(const CEGUI::EventArgs& args) {
    if (!gamemode::showsPluginGui(gameMode())) return true;
    const auto& mouse = static_cast<const CEGUI::MouseEventArgs&>(args);
    if (mouse.clickCount != 2) return true;
    if (mouse.button == CEGUI::LeftButton) toggleModes(ModePaceNoteEditor);
    else if (mouse.button == CEGUI::RightButton) toggleModes(ModeCameraEditor);
    return true;
}

void PaceNoteUiManager::drawFrame() {
    if (!running_) return;
    const int32_t mode = gameMode();
    if (!gamemode::showsPluginGui(mode)) return;
    if (mode == gamemode::Replay && showReplayHud_) drawHud();
    const uint32_t now = platform::tickCount();
    const uint32_t elapsed = now - lastTick_;  // unsigned: a wrap of the counter still gives the true difference
    lastTick_ = now;
    ReccePanel::getInstance().update();
    renderGui(float(elapsed / 1000.0));
}

}  // namespace rbr::ui::cegui
