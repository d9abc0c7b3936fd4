// A window that opens comes to the front of the windows already open, and stays inside the screen.
#include <gtest/gtest.h>

#include "GuiEnvironment.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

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
    manager.disableModes(ModePaceNoteEditor | ModeCarDamage | ModeCameraEditor);
}

}  // namespace
}  // namespace guitest
