// Every text key the plug-in's code looks up has a text in the default language: a key without one
// would show the user the bare key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "core/Ini.h"

namespace fs = std::filesystem;

namespace {

struct Keys {
    std::set<std::string> main, package;
};

// The argument text of the call that opens at `open` (the index of its '('), to the matching ')'.
std::string callArguments(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
    }
    return {};
}

// Keys are the literals in the calls of translate and of the files' one-line wrappers around it:
// text(), tr() and main() look in the main strings file, package() in the package strings file.
// The front-end page's drawing call text(x, y, ...) is matched too; its title is the one literal
// there that is no key.
Keys keysUsedIn(const fs::path& sources) {
    Keys keys;
    const std::regex call(R"(\b(translate|text|tr|main|package)\s*\()");
    const std::regex literal(R"re("([A-Za-z][A-Za-z0-9_]*)")re");
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            const std::string arguments = callArguments(text, size_t(it->position() + it->length() - 1));
            const bool package =
                name == "package" || (name == "translate" && arguments.find("packageStringsFile") != std::string::npos);
            // A wrapper's own definition has no literal; other literals are the keys.
            for (auto l = std::sregex_iterator(arguments.begin(), arguments.end(), literal); l != std::sregex_iterator(); ++l)
                if ((*l)[1] != "Korvane") (package ? keys.package : keys.main).insert((*l)[1]);
        }
    }
    return keys;
}

TEST(DefaultStrings, EveryKeyTheCodeUsesHasAnEnglishText) {
    const fs::path data = KORVANE_SOURCE_DATA;
    const Keys keys = keysUsedIn(data.parent_path() / "src");
    // The scan must see the lookups it is meant to check.
    for (const char* known : {"SaveDlsFile", "WriteDlsFailed", "ReadBtbNoNotes", "WriteIniFailed", "Location"})
        EXPECT_TRUE(keys.main.count(known)) << known << " not found by the scan";
    EXPECT_TRUE(keys.package.count("SOUND_INDEX"));

    // Some texts are their key ("Location=Location"): the key must be there, with a text.
    const fs::path english = data / "Plugins" / "Korvane" / "language" / "english";
    const auto hasText = [](const fs::path& file, const std::string& key) {
        return !rbr::ini::readText(file.string(), "STRINGS", key, "").empty();
    };
    for (const std::string& key : keys.main)
        EXPECT_TRUE(hasText(english / "strings.ini", key)) << key << " has no text in strings.ini";
    for (const std::string& key : keys.package)
        EXPECT_TRUE(hasText(english / "packages" / "strings.ini", key) || hasText(english / "strings.ini", key))
            << key << " has no text in packages nor in the main file it falls back to";
}

}  // namespace
