/*
 * Checks how translate finds a key in the language string tables. SetUp writes a main table, a
 * package table and tables nested under pacenotes, each giving Level its own value, so a test can
 * tell which file answered. The tests show lookups falling back folder by folder to the main
 * table, and tables staying loaded until the singleton is cleared.
 */
#include <gtest/gtest.h>

#include "../support/TempGameFolder.h"
#include "core/LanguageStrings.h"

namespace {

using rbr::translate;

class LanguageStringsTest : public testsupport::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        const std::string lang = "Plugins/Korvane/language/english/";
        game.write(lang + "strings.ini", "[STRINGS]\nSaveDlsFile=Save track file\nLevel=main\nBlank=\n");
        game.write(lang + "packages/strings.ini", "[STRINGS]\nHAIRPINLEFT=Hairpin left\nPackageOnly=package\n");
        game.write(lang + "pacenotes/strings.ini", "[STRINGS]\nLevel=pacenotes\nPacenotesOnly=pn\n");
        game.write(lang + "pacenotes/gravel/strings.ini", "[STRINGS]\nLevel=gravel\n");
        game.write(lang + "pacenotes/gravel/turns.ini", "[STRINGS]\nLevel=turns\nSquare=Square turn\n");
        game.makeFolder("Plugins/Korvane/config/pacenotes/gravel");
    }

    // A definition's absolute source path below the configuration folder.
    std::string definitionFile(const std::string& relative) const {
        // Definition files are named by their absolute path under the configuration folder, unlike
        // language-relative names such as strings.ini.
        return rbr::configFolder() + relative;
    }
};

TEST_F(LanguageStringsTest, KeysFallBackThroughTheFoldersToTheMainFile) {
    const std::string turns = definitionFile("pacenotes\\gravel\\turns.ini");
    const std::string other = definitionFile("pacenotes\\gravel\\other.ini");
    struct Case {
        std::string key, file, expected;
    } cases[] = {
        {"savedlsfile", "strings.ini", "Save track file"},
        {"NoSuchKey", "strings.ini", "NoSuchKey"},  // exactly as passed, not in upper case
        {"", "strings.ini", ""},
        {"Blank", "strings.ini", "Blank"},  // no value: the key itself
        {"hairpinleft", "", "Hairpin left"},  // no file: the package strings
        {"SaveDlsFile", "packages\\strings.ini", "Save track file"},
        {"SaveDlsFile", "PACKAGES/Strings.ini", "Save track file"},
        {"Square", turns, "Square turn"},
        {"Level", turns, "turns"},
        {"Level", other, "gravel"},
        {"PacenotesOnly", turns, "pn"},
        {"SaveDlsFile", turns, "Save track file"},
        {"PackageOnly", turns, "PackageOnly"},  // the package file is not on a definition's path
        {"Level", "pacenotes\\strings.ini", "pacenotes"},
        {"Level", "unknown.ini", "main"},
    };
    // Key case, path case and slash direction do not matter, and a missing or empty value gives
    // back the key as passed. From turns.ini the chain is turns.ini, gravel/strings.ini,
    // pacenotes/strings.ini and then the main file, skipping the package table. An unknown file
    // falls back to the main file.
    for (const auto& c : cases) EXPECT_EQ(translate(c.key, c.file), c.expected) << c.key << " in " << c.file;
}

TEST_F(LanguageStringsTest, TablesLoadOnceAndMissingFilesAreEmpty) {
    EXPECT_EQ(translate("SaveDlsFile", "strings.ini"), "Save track file");
    // The changed file is not read again: the table loaded by the first lookup stays in use.
    game.write("Plugins/Korvane/language/english/strings.ini", "[STRINGS]\nSaveDlsFile=changed\n");
    EXPECT_EQ(translate("SaveDlsFile", "strings.ini"), "Save track file");

    game.write("Plugins/Korvane/Korvane.ini", "[SETTINGS]\nlanguage=German\n");
    // Once the setting is German, clearing the singleton makes the folder and tables follow it;
    // with no German files, the key comes back.
    rbr::LanguageStrings::instance().clear();
    const std::string folder = rbr::languageFolder();
    const std::string tail = "plugins\\korvane\\language\\german\\";
    ASSERT_GT(folder.size(), tail.size());
    EXPECT_EQ(folder.substr(folder.size() - tail.size()), tail) << folder;
    EXPECT_EQ(translate("SaveDlsFile", "strings.ini"), "SaveDlsFile");  // no german files
}

}  // namespace
