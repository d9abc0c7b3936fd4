/*
 * Table tests of FilePath: splitting a text into directory and name at its last '\' or '/',
 * joining the two back, and how FilePath::join puts one separator between a base and a relative
 * part.
 */
#include <gtest/gtest.h>

#include "core/FilePath.h"

namespace {

TEST(FilePath, SplitsAtTheLastSeparatorOfEitherKind) {
    struct Case {
        const char* text;
        const char* directory;
        const char* name;
        const char* joined;
    } cases[] = {
        {"a\\b/c.ini", "a\\b", "c.ini", "a\\b\\c.ini"},
        {"a/b\\c.ini", "a/b", "c.ini", "a/b\\c.ini"},
        {"c.ini", "", "c.ini", "c.ini"},
        {"folder\\", "folder", "", "folder"},
        {"/top.ini", "/", "top.ini", "/top.ini"},
        {"", "", "", ""},
    };
    // The joined text puts '\' between directory and name only when both are non-empty and the
    // directory does not end in a separator. So 'a\b/c.ini' comes back as 'a\b\c.ini', '/top.ini'
    // keeps its one '/', and 'folder\' becomes 'folder'.
    for (const auto& c : cases) {
        rbr::FilePath path(c.text);
        EXPECT_EQ(path.directory, c.directory) << c.text;
        EXPECT_EQ(path.name, c.name) << c.text;
        EXPECT_EQ(path.text(), c.joined) << c.text;
    }
}

TEST(FilePath, JoinNeverDoublesTheSeparator) {
    struct Case {
        const char* base;
        const char* relative;
        const char* joined;
    } cases[] = {
        {"game", "Plugins\\Korvane.ini", "game\\Plugins\\Korvane.ini"},
        {"game\\", "Korvane.ini", "game\\Korvane.ini"},
        {"game/", "\\Korvane.ini", "game/Korvane.ini"},
        {"game", "/Korvane.ini", "game/Korvane.ini"},
        {"", "Korvane.ini", "Korvane.ini"},
    };
    // A trailing separator on the base wins over a leading one on the relative part ('game/' plus
    // '\…' keeps '/'). A base without one keeps the relative part's leading '/'.
    for (const auto& c : cases) EXPECT_EQ(rbr::FilePath::join(c.base, c.relative), c.joined) << c.base;
    // Joining onto a FilePath treats its whole text as the directory, even when that text names a
    // file.
    EXPECT_EQ(rbr::FilePath::join(rbr::FilePath("x\\y.ini"), "z").text(), "x\\y.ini\\z");
}

}  // namespace
