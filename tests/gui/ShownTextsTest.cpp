// What the windows show comes from the language files: with every window open once (the editor and
// its menus, properties, camera editor, damage window, file dialog in both modes with its questions,
// message box), no text was looked up that the English files do not translate, and no window shows
// a key of the main file instead of its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "GuiEnvironment.h"
#include "core/Ini.h"
#include "core/LanguageStrings.h"
#include "editor/FileDialog.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/filedialog/CommonFileDialog.h"

namespace guitest {
namespace {

using namespace rbr::ui::cegui;
using rbr::pacenotes::FileDialogChannel;
using rbr::pacenotes::FileDialogRequest;

void openFileDialog(bool load) {
    FileDialogRequest request;
    request.type = 1;
    request.load = load;
    request.filter = "BTB (*.ini)|*.ini|";
    request.defaultPattern = "*.ini";
    request.fileName = load ? "no such file.ini" : "existing.ini";
    ASSERT_TRUE(FileDialogChannel::instance().open(request));
    CEGUI::Window* ok = CommonFileDialog::getInstance().frame()->getChild("OkButton");
    CEGUI::WindowEventArgs args(ok);
    ok->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);  // the question
    PaceNoteUiManager::getInstance().disableModes(ModeFileDialog);
}

void eachWindow(CEGUI::Window* window, const std::function<void(CEGUI::Window*)>& visit) {
    visit(window);
    for (size_t i = 0; i < window->getChildCount(); ++i) eachWindow(window->getChildAtIdx(i), visit);
}

TEST(ShownTexts, EveryWindowTextIsTranslated) {
    auto& manager = PaceNoteUiManager::getInstance();
    manager.enableModes(ModePaceNoteEditor | ModeCameraEditor | ModeCarDamage);
    const std::filesystem::path previous = std::filesystem::current_path();
    writeFile("existing.ini", "[x]\n");
    std::filesystem::current_path(gameFolder());
    openFileDialog(true);
    openFileDialog(false);
    std::filesystem::current_path(previous);
    manager.enableModes(ModePaceNoteEditor | ModeCameraEditor | ModeCarDamage);

    // The program's own files; definition files of other tests bring keys of their own.
    const std::set<std::string> programFiles = {rbr::mainStringsFile(), rbr::packageStringsFile(),
                                                "cameras\\strings.ini"};
    std::string raw;
    for (const std::string& missing : rbr::LanguageStrings::instance().missingKeys())
        if (programFiles.count(missing.substr(0, missing.find(':')))) raw += "\n  " + missing;
    EXPECT_TRUE(raw.empty()) << "looked up without a text:" << raw;

    // A key of the main file shown as the code spells it, although it has a text: set without a lookup.
    const std::string main = rbr::languageFolder() + rbr::mainStringsFile();
    std::set<std::string> keys;
    for (const std::string& key : rbr::ini::listKeys(main, "STRINGS")) {
        const std::string text = rbr::ini::readText(main, "STRINGS", key, "");
        if (!text.empty() && text != key) keys.insert(key);
    }
    ASSERT_GT(keys.size(), 50u);
    std::string shown;
    eachWindow(root(), [&](CEGUI::Window* w) {
        const std::string text = w->getText().c_str();
        if (keys.count(text)) shown += "\n  " + std::string(w->getNamePath().c_str()) + ": " + text;
    });
    EXPECT_TRUE(shown.empty()) << "windows showing a key:" << shown;
    manager.disableModes(ModePaceNoteEditor | ModeCameraEditor | ModeCarDamage);
}

}  // namespace
}  // namespace guitest
