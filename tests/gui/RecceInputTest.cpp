// Recce keys are the author's only while no text box of the GUI takes the typing.
#include <gtest/gtest.h>

#include "GuiEnvironment.h"
#include "core/GameMode.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/recce/RecceInput.h"

namespace guitest {
namespace {

using rbr::ui::cegui::PaceNoteUiManager;
using rbr::ui::cegui::textBoxHasFocus;

TEST(RecceInput, OnlyAnEditableTextBoxWithTheFocusTakesTheKeys) {
    setGameMode(rbr::gamemode::Driving);
    PaceNoteUiManager::getInstance().enableModes(rbr::ui::cegui::ModePaceNoteEditor);
    Scratch scratch;
    auto* box = scratch.add<CEGUI::Editbox>("TaharezLook/Editbox");
    auto* button = scratch.add("TaharezLook/Button");

    box->activate();
    EXPECT_TRUE(textBoxHasFocus());
    box->setReadOnly(true);  // a drop-down list's box: nothing is typed into it
    EXPECT_FALSE(textBoxHasFocus());
    box->setReadOnly(false);
    button->activate();
    EXPECT_FALSE(textBoxHasFocus());
    box->activate();
    PaceNoteUiManager::getInstance().disableModes(rbr::ui::cegui::ModePaceNoteEditor);
    EXPECT_FALSE(textBoxHasFocus()) << "a hidden box takes nothing";
}

}  // namespace
}  // namespace guitest
