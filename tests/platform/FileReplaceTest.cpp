// A new version of a file: the old one stays whole until the new one is complete, and the file
// stays what it was (read-only, mode, owner, links, attributes).
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "TempDir.h"
#include "platform/FileReplace.h"

namespace fs = std::filesystem;
using rbr::platform::FileReader;
using rbr::platform::FileReplacement;

namespace {

std::set<std::string> names(const std::string& folder) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
    return found;
}

bool replace(const std::string& target, const std::string& content) {
    FileReplacement file;
    return file.open(target.c_str()) && file.write(content.data(), content.size()) && file.commit();
}

// What a crash right before the target is replaced would leave: checked from inside the save.
std::string crashTarget, crashTemporary;
bool crashSawOldTarget = false, crashSawNewTemporary = false;

TEST(FileReplace, SaveKeepsWhatTheFileIs) {
    struct Case {
        const char* what;
        std::function<void(TempDir&, const std::string& target)> before;
        bool saved;
        std::function<void(TempDir&, const std::string& target)> after;
    };
    std::vector<Case> cases = {
        {"plain file", nullptr, true, nullptr},
        {"read-only file",
         [](TempDir&, const std::string& t) {
             fs::permissions(t, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         false,
         [](TempDir&, const std::string& t) {
             fs::permissions(t, fs::perms::owner_all);
         }},
        {"existing temporary names",
         [](TempDir& d, const std::string&) {
             d.write("stage.dls.tmp", "mine");
             d.write("stage.dls.XXXXXX", "mine too");
         },
         true,
         [](TempDir& d, const std::string&) {
             EXPECT_EQ(TempDir::read(d.path("stage.dls.tmp")), "mine");
             EXPECT_EQ(TempDir::read(d.path("stage.dls.XXXXXX")), "mine too");
         }},
        {"hard link",
         [](TempDir& d, const std::string& t) { fs::create_hard_link(t, d.path("other-name.dls")); }, true,
         [](TempDir& d, [[maybe_unused]] const std::string& t) {
             EXPECT_EQ(TempDir::read(d.path("other-name.dls")), "new content");
#ifndef _WIN32  // the Windows runtime's stat counts one link always
             EXPECT_EQ(fs::hard_link_count(t), 2u);
#endif
         }},
        {"crash before the replace",
         [](TempDir&, const std::string& t) {
             crashTarget = t;
             crashSawOldTarget = crashSawNewTemporary = false;
             FileReplacement::beforeReplace = [] {
                 crashSawOldTarget = TempDir::read(crashTarget) == "old content";
                 for (const auto& entry : fs::directory_iterator(fs::path(crashTarget).parent_path()))
                     if (entry.path().string() != crashTarget && TempDir::read(entry.path().string()) == "new content")
                         crashSawNewTemporary = true;
             };
         },
         true,
         [](TempDir&, const std::string&) {
             FileReplacement::beforeReplace = nullptr;
             EXPECT_TRUE(crashSawOldTarget);
             EXPECT_TRUE(crashSawNewTemporary);
         }},
#ifdef _WIN32
        {"attributes kept",
         [](TempDir&, const std::string& t) { SetFileAttributesA(t.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE); },
         true,
         [](TempDir&, const std::string& t) {
             EXPECT_TRUE(GetFileAttributesA(t.c_str()) & FILE_ATTRIBUTE_HIDDEN);
         }},
#else
        {"symbolic link",
         [](TempDir& d, const std::string& t) {
             fs::rename(t, d.path("real.dls"));
             fs::create_symlink("real.dls", t);
         },
         true,
         [](TempDir& d, const std::string& t) {
             EXPECT_TRUE(fs::is_symlink(t));
             EXPECT_EQ(TempDir::read(d.path("real.dls")), "new content");
         }},
        {"mode and owner kept",
         [](TempDir&, const std::string& t) {
             chmod(t.c_str(), 0600);
             if (geteuid() == 0) {
                 EXPECT_EQ(chown(t.c_str(), 1234, 5678), 0);
             }
         },
         true,
         [](TempDir&, const std::string& t) {
             struct stat st;
             ASSERT_EQ(stat(t.c_str(), &st), 0);
             EXPECT_EQ(st.st_mode & 07777, 0600u);
             if (geteuid() == 0) {
                 EXPECT_EQ(st.st_uid, 1234u);
                 EXPECT_EQ(st.st_gid, 5678u);
             }
         }},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string target = dir.write("stage.dls", "old content");
        if (c.before) c.before(dir, target);
        const std::set<std::string> present = names(dir.path());
        EXPECT_EQ(replace(target, "new content"), c.saved);
        EXPECT_EQ(TempDir::read(target), c.saved ? "new content" : "old content");
        EXPECT_EQ(names(dir.path()), present) << "a temporary file was left or a file removed";
        if (c.after) c.after(dir, target);
    }
}

#ifndef _WIN32
// A process that dies before the replace leaves the old file whole, and the next save goes through.
TEST(FileReplace, ProcessDyingBeforeTheReplaceLeavesTheOldFile) {
    TempDir dir;
    const std::string target = dir.write("stage.dls", "old content");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileReplacement::beforeReplace = [] { _exit(0); };
        replace(target, "new content");
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(TempDir::read(target), "old content");
    EXPECT_TRUE(replace(target, "newer content"));
    EXPECT_EQ(TempDir::read(target), "newer content");
}
#endif

TEST(FileReplace, CopiesRangesOfAnotherFile) {
    TempDir dir;
    const std::string source = dir.write("source.bin", "0123456789abcdef");
    const std::string target = dir.write("target.bin", "old");
    FileReader reader;
    ASSERT_TRUE(reader.open(source.c_str()));
    EXPECT_EQ(reader.size(), 16);
    FileReplacement file;
    ASSERT_TRUE(file.open(target.c_str()));
    ASSERT_TRUE(file.write("<", 1));
    ASSERT_TRUE(file.copyFrom(reader, 10, 6));
    ASSERT_TRUE(file.copyFrom(reader, 0, 3));
    EXPECT_FALSE(file.copyFrom(reader, 12, 5)) << "past the end of the source";
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(TempDir::read(target), "<abcdef012");
    char bytes[4] = {};
    EXPECT_TRUE(reader.readAt(12, bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "cdef");
    EXPECT_FALSE(reader.readAt(13, bytes, 4));
    EXPECT_FALSE(reader.open(dir.path().c_str())) << "a folder";
}

}  // namespace
