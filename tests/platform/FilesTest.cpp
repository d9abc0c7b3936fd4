// File search, file operations and Windows-style paths (either separator, any letter case).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/FileFind.h"
#include "platform/Files.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;
using namespace rbr::platform;

namespace {

// Each test gets its own TempDir whose Find folder holds seven files and an empty Sub folder.
class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Alpha.INI", "beta.ini", "noext", "x.ini.bak", "ab", "abc", "a.b.c"})
            dir.write(std::string("Find/") + name, "x");
        fs::create_directories(dir.path("Find/Sub"));
    }

    // The names found, sorted (the order is the directory's); directories end with '/'.
    std::vector<std::string> find(const std::string& pattern, int* errorOut = nullptr) {
        std::vector<std::string> names;
        FindEntry entry;
        int error = 0;
        FindSearch* search = findFirst(pattern.c_str(), entry, error);
        // The error is passed out only when findFirst failed, and is 0 otherwise.
        if (errorOut) *errorOut = search ? 0 : error;
        if (!search) return names;
        // do-while: findFirst already filled entry with the first match, which is kept before
        // findNext is asked for more.
        do names.push_back(entry.name + (entry.directory ? "/" : ""));
        while (findNext(search, entry));
        findClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
};

TEST_F(FindTest, WildcardsMatchLikeWindows) {
    using Names = std::vector<std::string>;
    // The listing includes "." and "..", as a Windows search does.
    const Names all = {"../", "./", "Alpha.INI", "Sub/", "a.b.c", "ab", "abc", "beta.ini", "noext", "x.ini.bak"};
    const struct {
        const char* pattern;
        Names names;
    } rows[] = {
        {"*", all},
        {"*.*", all},
        {"*.", all},  // a trailing dot matches the end of any name
        {"*.ini", {"Alpha.INI", "beta.ini"}},
        {"*.INI", {"Alpha.INI", "beta.ini"}},
        {"a?", {"ab"}},
        {"a??", {"abc"}},
        {"?b", {"ab"}},
        {"noext.*", {"noext"}},
        {"*.b*", {"a.b.c", "x.ini.bak"}},
        {"A*", {"Alpha.INI", "a.b.c", "ab", "abc"}},
        {"sub", {"Sub/"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        // A backslash joins the pattern to Find, so either separator is accepted.
        EXPECT_EQ(find(dir.path("Find\\") + row.pattern), row.names);
    }
    EXPECT_EQ(find(dir.path("fIND/") + "*.ini"), (Names{"Alpha.INI", "beta.ini"})) << "folder in other case";
}

TEST_F(FindTest, NothingFoundIsNotFound) {
    // No match, a missing folder, a pattern ending at a separator and a wildcard folder part each
    // give no names and errorNotFound.
    for (const char* pattern : {"Find\\nomatch*", "Nowhere\\*", "Find\\", "Find\\*\\"}) {
        SCOPED_TRACE(pattern);
        int error = 0;
        EXPECT_TRUE(find(dir.path(pattern), &error).empty());
        EXPECT_EQ(error, errorNotFound());
    }
    EXPECT_EQ(errorNotFound(), ENOENT);
    EXPECT_FALSE(errorText(ENOENT).empty());
}

TEST_F(FindTest, EntriesCarrySizeAndKind) {
    // 70000 bytes is past 65535, so a cut size would show.
    dir.write("Find/big.dat", std::string(70000, 'z'));
    FindEntry entry;
    int error = 0;
    // A pattern without wildcards in other case finds the one file, named as on disk.
    FindSearch* search = findFirst(dir.path("Find/BIG.DAT").c_str(), entry, error);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(entry.name, "big.dat");
    EXPECT_FALSE(entry.directory);
    EXPECT_EQ(entry.size, 70000u);
    EXPECT_FALSE(findNext(search, entry));
    findClose(search);
}

TEST(Paths, LetterCaseAndSeparatorsIgnored) {
    TempDir dir;
    std::string real = dir.write("Plugins/Korvane/Language/English/strings.ini", "[Strings]\nhello=Hello\n");
    std::string asked = dir.path("plugins\\korvane\\language\\english\\STRINGS.INI");
    char buffer[32];
    // 5 is the length of "Hello"; file and key are matched regardless of case and separators.
    EXPECT_EQ(getProfileString("strings", "HELLO", "", buffer, sizeof buffer, asked.c_str()), 5u);
    EXPECT_STREQ(buffer, "Hello");
    EXPECT_EQ(fileAccess(asked.c_str()), Access::Exists);
    EXPECT_TRUE(isDirectory(dir.path("PLUGINS/korvane").c_str()));
    EXPECT_FALSE(isDirectory(asked.c_str()));
    EXPECT_EQ(fileAccess(dir.path("plugins/nothing.ini").c_str()), Access::Missing);
    // A path through a file as if it were a folder is Missing.
    EXPECT_EQ(fileAccess(dir.path("plugins/korvane/language/english/strings.ini/x").c_str()), Access::Missing);

    // A new file takes the name it was given, in the folders that exist.
    ASSERT_TRUE(writeProfileString("S", "k", "v", dir.path("PLUGINS\\KORVANE\\New.ini").c_str()));
    // The new file takes the case it was given, inside folders matched in their own case.
    EXPECT_TRUE(fs::exists(dir.path("Plugins/Korvane/New.ini")));
#ifndef _WIN32
    // The path to hand to std::fstream and the like: spelled as on disk.
    EXPECT_EQ(fs::path(nativePath(dir.path("plugins/korvane/new.INI").c_str())).filename(), "New.ini");
#endif

    std::string native = nativePath("a\\b/c");
    // Both kinds of separator in "a\\b/c" come out native.
    EXPECT_EQ(std::count(native.begin(), native.end(), nativeSeparator()), 2);
}

TEST(Paths, AbsolutePath) {
    std::string cwd = fs::current_path().string();
    std::string sep(1, nativeSeparator());
    EXPECT_EQ(absolutePath("x.ini"), cwd + sep + "x.ini");
    // "." and ".." are resolved: a/./b/../c.ini gives a/c.ini; an absolute path comes back
    // unchanged.
    EXPECT_EQ(absolutePath("a/./b/../c.ini"), cwd + sep + "a" + sep + "c.ini");
    EXPECT_EQ(absolutePath(absolutePath("y.ini").c_str()), cwd + sep + "y.ini");
}

TEST(Files, CopyRefusesAnExistingTarget) {
    TempDir dir;
    // The NUL and CRLF need the length form of the string and a byte-exact copy.
    std::string from = dir.write("from.bin", std::string("a\0b\r\n", 5));
    std::string to = dir.path("to.bin");
    ASSERT_TRUE(copyFileNoReplace(from.c_str(), to.c_str()));
    EXPECT_EQ(TempDir::read(to), std::string("a\0b\r\n", 5));

    dir.write("from.bin", "changed");
    // An existing target is refused even after the source changed, and keeps its bytes.
    EXPECT_FALSE(copyFileNoReplace(from.c_str(), to.c_str()));
    EXPECT_FALSE(copyFileNoReplace(from.c_str(), dir.path("TO.BIN").c_str())) << "same file in other case";
    EXPECT_EQ(TempDir::read(to), std::string("a\0b\r\n", 5));
    // A missing source fails and creates nothing.
    EXPECT_FALSE(copyFileNoReplace(dir.path("none.bin").c_str(), dir.path("new.bin").c_str()));
    EXPECT_FALSE(fs::exists(dir.path("new.bin")));
}

TEST(Files, CreateDirectory) {
    TempDir dir;
    EXPECT_TRUE(createDirectory(dir.path("Backup").c_str()));
    EXPECT_TRUE(isDirectory(dir.path("Backup").c_str()));
    // createDirectory fails when the folder exists in any case or its parent is missing.
    EXPECT_FALSE(createDirectory(dir.path("Backup").c_str()));
    EXPECT_FALSE(createDirectory(dir.path("BACKUP").c_str())) << "exists in other case";
    EXPECT_FALSE(createDirectory(dir.path("missing/child").c_str()));
}

}  // namespace
