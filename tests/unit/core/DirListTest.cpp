/*
 * Checks the directory lister against a small tree that SetUp writes into a temporary folder for
 * every test. The tests cover which entries the options select, the order of a recursive listing,
 * exclusion that ignores case, an empty result for a missing folder, a listing that runs once
 * until readDir() is called again, and the exception raised when a search fails for a reason other
 * than not found. pattern() builds a backslash search pattern under the tree's config folder.
 * list() turns each result into a tree-relative name with '/' separators, so cases compare plain
 * strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "../support/TempGameFolder.h"
#include "core/DirList.h"
#include "core/Exception.h"

namespace {

using rbr::io::DirList;
using rbr::io::DirListOptions;

// config/
//   a.ini  b.txt  Skip.ini
//   gravel/  t.ini  skip.ini  deep/  d.ini
//   tarmac/  u.ini
class DirListTest : public ::testing::Test {
protected:
    // Skip.ini at the top and skip.ini under gravel let the exclusion test show that case is
    // ignored at both levels, and deep/ gives the order test a folder inside a folder.
    void SetUp() override {
        for (const char* f : {"config/a.ini", "config/b.txt", "config/Skip.ini", "config/gravel/t.ini",
                              "config/gravel/skip.ini", "config/gravel/deep/d.ini", "config/tarmac/u.ini"})
            tree.write(f, "");
    }
    // For example, pattern("*.ini") is the tree's path followed by \config\*.ini.
    std::string pattern(const std::string& wildcard) const { return tree.path() + "\\config\\" + wildcard; }

    // Results relative to the tree, with '/' separators, in listing order.
    std::vector<std::string> list(DirListOptions options) const {
        std::vector<std::string> names;
        DirList listing(std::move(options));
        for (const auto& path : listing.entries()) {
            // Every result must begin with the tree's path: '<tree>\config\a.ini' loses the path
            // and the separator after it and becomes 'config\a.ini', then 'config/a.ini' on the
            // next line.
            std::string text = path.text().substr(tree.path().size() + 1);
            std::replace(text.begin(), text.end(), '\\', '/');
            names.push_back(text);
        }
        return names;
    }
    // All tests but the order test compare sorted lists, so they do not depend on the order the
    // listing returns.
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    // Temporary folder that holds the tree; its path() is stripped from every result in list().
    testsupport::TempGameFolder tree;
};

// In the files case, Skip.ini sorts before a.ini because uppercase letters come before lowercase
// in byte order. b.txt is left out by the wildcard, and the subfolders are left out by the
// options.
TEST_F(DirListTest, OptionsChooseFilesFoldersAndDepth) {
    struct Case {
        const char* what;
        bool recursive, dirs, files;
        const char* wildcard;
        std::vector<std::string> expected;
    } cases[] = {
        {"files", false, false, true, "*.ini", {"config/Skip.ini", "config/a.ini"}},
        {"folders", false, true, false, "*", {"config/gravel", "config/tarmac"}},
        {"recursive files",
         true,
         false,
         true,
         "*",
         {"config/Skip.ini", "config/a.ini", "config/b.txt", "config/gravel/deep/d.ini", "config/gravel/skip.ini",
          "config/gravel/t.ini", "config/tarmac/u.ini"}},
        // The search itself matches the wildcard, so only folders whose names match it are entered.
        {"recursion follows matching folders only", true, false, true, "*.INI", {"config/Skip.ini", "config/a.ini"}},
        {"an empty wildcard matches nothing", true, true, true, "", {}},
    };
    // Each case builds fresh options, so no flag carries over from the previous case; all cases
    // read the same tree.
    for (const auto& c : cases) {
        DirListOptions options;
        options.recursive = c.recursive;
        options.listDirectories = c.dirs;
        options.listFiles = c.files;
        options.pattern = pattern(c.wildcard);
        EXPECT_EQ(sorted(list(options)), c.expected) << c.what;
    }
}

TEST_F(DirListTest, RecursionIsDepthFirstWithEachFolderBeforeItsContents) {
    DirListOptions options;
    options.recursive = true;
    options.listDirectories = true;
    options.pattern = pattern("*");
    const auto names = list(options);
    // The 10 names are the 7 files plus the 3 folders gravel, gravel/deep and tarmac, since
    // folders are listed too.
    ASSERT_EQ(names.size(), 10u);
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    for (const char* folder : {"config/gravel", "config/gravel/deep", "config/tarmac"}) {
        // at() returns the list's length for an absent name, which the next assertion catches
        // before it is used as an index.
        const auto start = at(folder);
        ASSERT_LT(start, static_cast<long>(names.size())) << folder;
        // The folder's contents follow it directly, before anything outside it.
        const std::string prefix = std::string(folder) + "/";
        auto inside = [&](const std::string& n) { return n.rfind(prefix, 0) == 0; };
        const auto count = std::count_if(names.begin(), names.end(), inside);
        // For config/gravel, four names carry its prefix (t.ini, skip.ini, deep and deep/d.ini),
        // so the four positions right after it must all be among them.
        for (long i = start + 1; i <= start + count; ++i) EXPECT_TRUE(inside(names[i])) << names[i];
    }
}

TEST_F(DirListTest, ExcludedNamesIgnoreCaseAtEveryLevel) {
    DirListOptions options;
    options.recursive = true;
    options.pattern = pattern("*");
    // SKIP.INI drops both Skip.ini and gravel/skip.ini. somewhere\Deep drops the deep folder and
    // d.ini inside it, although the tree has no folder called somewhere.
    options.excluded = {rbr::FilePath("SKIP.INI"), rbr::FilePath("somewhere\\Deep")};
    EXPECT_EQ(sorted(list(options)), (std::vector<std::string>{"config/a.ini", "config/b.txt", "config/gravel/t.ini",
                                                               "config/tarmac/u.ini"}));
}

TEST_F(DirListTest, AMissingFolderIsAnEmptyListAndListingRunsOnce) {
    // A pattern under a folder that does not exist gives an empty list, not an exception.
    DirList missing(tree.path() + "\\nothing\\*.ini");
    EXPECT_TRUE(missing.entries().empty());

    DirList once(pattern("*.ini"));
    EXPECT_EQ(once.entries().size(), 2u);
    // The file written after the first entries() call is not seen until readDir() lists the folder
    // again.
    tree.write("config/c.ini", "");
    EXPECT_EQ(once.entries().size(), 2u);
    once.readDir();
    EXPECT_EQ(once.entries().size(), 3u);
}

TEST_F(DirListTest, AFailedSearchOtherThanNotFoundRaisesTheSystemsError) {
    // A link to itself used as a folder: the search fails with "too many levels of symbolic links".
    std::filesystem::create_directory_symlink("loop", tree.file("config/loop"));
    DirList list(tree.path() + "\\config\\loop\\*");
    try {
        // The error comes from entries(), which runs the search, and not from the constructor.
        list.entries();
        FAIL() << "no exception";
    } catch (const rbr::Exception& e) {
        EXPECT_EQ(e.origin(), "rbr::io::DirList::readDir()");
        // The message is the pattern, the errno number and the system's text for it.
        const std::string prefix = "scan dir failed: " + tree.path() + "\\config\\loop\\* errno: ";
        EXPECT_EQ(e.message(), prefix + std::to_string(ELOOP) + " - " + std::strerror(ELOOP));
    }
}

}  // namespace
