// A window that opens comes to the front of the windows already open (the file dialog and a message
// too), and stays inside the screen.
#include <gtest/gtest.h>

#include "GuiEnvironment.h"
#include "core/MessageReporter.h"
#include "editor/FileDialog.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/filedialog/CommonFileDialog.h"
#include "ui/cegui/widgets/MessageBoxWindow.h"

namespace guitest {
namespace {

using namespace rbr::ui::cegui;

TEST(WindowOrder, EachWindowThatOpensIsInFrontOfTheOpenOnes) {
    auto& manager = PaceNoteUiManager::getInstance();
    CEGUI::Window* list = root()->getChild("PaceNoteList");
    CEGUI::Window* camera = root()->getChild("CameraEditor");
    CEGUI::Window* damage = root()->getChild("CarDamage");

    manager.enableModes(ModePaceNoteEditor);
    manager.enableModes(ModePaceNoteEditor | ModeCarDamage);
    EXPECT_TRUE(damage->isInFront(*list)) << "the damage window opened under the list";
    manager.enableModes(ModePaceNoteEditor | ModeCarDamage | ModeCameraEditor);
    EXPECT_TRUE(camera->isInFront(*damage));
    EXPECT_TRUE(camera->isInFront(*list));

    // Closing and opening the list again brings it over both.
    manager.disableModes(ModePaceNoteEditor);
    manager.enableModes(ModePaceNoteEditor);
    EXPECT_TRUE(list->isInFront(*camera));
    EXPECT_TRUE(list->isInFront(*damage));

    // The file dialog over the windows that stay open beside it, a message over the dialog.
    CEGUI::Window* dialog = CommonFileDialog::getInstance().frame();
    CEGUI::Window* message = MessageBoxWindow::getInstance().frame();
    rbr::pacenotes::FileDialogRequest request;
    request.filter = "BTB (*.ini)|*.ini|";
    request.defaultPattern = "*.ini";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "opened again after the camera editor came to the front" : "opened first");
        ASSERT_TRUE(rbr::pacenotes::FileDialogChannel::instance().open(request));
        ASSERT_TRUE(dialog->isVisible());
        for (CEGUI::Window* other : {camera, damage, list})
            EXPECT_TRUE(dialog->isInFront(*other)) << other->getName();
        rbr::messageReporter().show("Read BTB file", "first");
        ASSERT_TRUE(message->isVisible());
        for (CEGUI::Window* other : {dialog, camera, damage})
            EXPECT_TRUE(message->isInFront(*other)) << other->getName();
        manager.disableModes(ModeMessageBox | ModeFileDialog);
        manager.disableModes(ModeCameraEditor);
        manager.enableModes(ModeCameraEditor);
        ASSERT_TRUE(camera->isInFront(*dialog));
    }
    manager.disableModes(ModePaceNoteEditor | ModeCarDamage | ModeCameraEditor);
}

}  // namespace
}  // namespace guitest
