/*
 * Checks that messages sent through the message reporter open the box as the modal window, switch
 * the GUI to the message-box mode and are still printed to stdout. One OK press hides the box and
 * clears the mode, and the box's texts are decoded as UTF-8.
 */
#include <gtest/gtest.h>

#include "GuiEnvironment.h"
#include "core/MessageReporter.h"
#include "ui/cegui/widgets/MessageBoxWindow.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace guitest {
namespace {

using namespace rbr::ui::cegui;

void pressOk() {
    CEGUI::WindowEventArgs args(MessageBoxWindow::getInstance().button());
    MessageBoxWindow::getInstance().button()->fireEvent(CEGUI::PushButton::EventClicked, args,
                                                        CEGUI::PushButton::EventNamespace);
}

TEST(MessageBox, TheEditorsMessagesAppearInTheBoxAndOnePressClosesTheNewest) {
    auto& manager = PaceNoteUiManager::getInstance();
    // Starts with no mode active, which relies on earlier tests having cleared theirs.
    ASSERT_EQ(manager.modes(), 0u);
    testing::internal::CaptureStdout();
    rbr::messageReporter().show("Read BTB file", "Could not read the BTB file: first");
    rbr::messageReporter().show("Save to track file", "Pace notes saved into the track file");
    const std::string printed = testing::internal::GetCapturedStdout();

    auto& box = MessageBoxWindow::getInstance();
    EXPECT_TRUE(box.frame()->isVisible());
    EXPECT_EQ(context().getModalWindow(), box.frame());
    // Of the two messages shown, the box holds the second, newer one.
    EXPECT_STREQ(box.frame()->getText().c_str(), "Save to track file");
    EXPECT_STREQ(box.textWindow()->getText().c_str(), "Pace notes saved into the track file");
    EXPECT_EQ(manager.modes(), uint32_t(ModeMessageBox)) << "the GUI is active while a message is shown";
    EXPECT_NE(printed.find("[Korvane] Read BTB file: Could not read the BTB file: first"), std::string::npos)
        << "scripts still read the messages: " << printed;

    // After the press no box is visible and no mode is left, so the older message does not come
    // back.
    pressOk();
    EXPECT_FALSE(box.frame()->isVisible());
    EXPECT_EQ(context().getModalWindow(), nullptr);
    EXPECT_EQ(manager.modes(), 0u);
}

TEST(MessageBox, ItsButtonReadsTheLanguageTextAndUtf8TextsKeepTheirCharacters) {
    auto& box = MessageBoxWindow::getInstance();
    EXPECT_STREQ(box.button()->getText().c_str(), "OK");
    // The literal is split so that the hex escape stops before "b"; the 10 bytes contain one
    // two-byte sequence and decode to 9 characters.
    box.show("S\xC3\xA9" "bastien", "T");
    EXPECT_EQ(box.textWindow()->getText().length(), 9u) << "decoded as UTF-8, not byte by byte";
    pressOk();
}

}  // namespace
}  // namespace guitest
