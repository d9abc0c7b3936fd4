// A new version of a file: the old one stays whole until the new one is complete, and the file
// stays what it was (read-only, mode, owner, links, attributes).
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <functional>
#include <set>
#include <string>

#include "TempDir.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

namespace fs = std::filesystem;
using rbr::platform::FileReader;
using rbr::platform::FileReplacement;
using rbr::platform::FileStamp;

namespace {

// Collects the bare names of the entries directly inside folder, without descending; runCase
// compares the sets taken before and after a save to catch a leftover temporary file or a removed
// file.
std::set<std::string> names(const std::string& folder) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
    return found;
}

#ifndef _WIN32  // only the test of a process dying mid-save uses it, and it forks
// Each step runs only if the one before succeeded, so a failed open skips the write and the
// commit; no load stamp is given, so no change check applies.
bool replace(const std::string& target, const std::string& content) {
    FileReplacement file;
    return file.open(target.c_str()) && file.write(content.data(), content.size()) && file.commit();
}
#endif

// A save as the track file's gets it: loaded (its stamp taken), backed up when asked, then replaced.
struct Save {
    // Taken by FileReader at load time and handed to open, which is expected to refuse the save
    // when the file changed since (the "changed since it was loaded" rows).
    FileStamp loaded;
    bool backup = false;
    std::string error;

    // A failed backup returns before any FileReplacement exists, so the target is never touched;
    // otherwise error is copied from the replacement whether or not the save succeeded.
    bool operator()(const std::string& target, const std::string& content) {
        // The backup folder sits next to the target, e.g. /tmp/t/stage.dls gives /tmp/t/backup.
        const std::string folder = (fs::path(target).parent_path() / "backup").string();
        if (backup && rbr::platform::backupOnce(target.c_str(), folder.c_str(), fs::path(target).filename().string()) ==
                          rbr::platform::Backup::Failed) {
            error = "the backup failed";
            return false;
        }
        FileReplacement file;
        const bool saved =
            file.open(target.c_str(), &loaded) && file.write(content.data(), content.size()) && file.commit();
        error = file.error();
        return saved;
    }
};

// What a crash right before the target is replaced would leave: checked from inside the save.
std::string crashTarget, crashTemporary;
// Set by the beforeReplace hook while commit runs, and reset in the case's before step so a value
// from an earlier run cannot pass the check.
bool crashSawOldTarget = false, crashSawNewTemporary = false;

using Step = std::function<void(TempDir&, const std::string& target)>;

// One row of the save table: before runs before the load, meanwhile between load and save, after
// once runCase's own checks are done; saved is the result the save must return.
struct Case {
    const char* what;
    Step before;
    bool saved;
    Step after;
    Step meanwhile = nullptr;     // between the load and the save
    bool backup = false;          // the save backs the file up into "backup" first
    size_t size = 0;              // bytes of new content; 0: "new content"
    bool nearlyFullDisk = false;  // on a small file system with 384 KiB free
    const char* error = "";       // what the failure says
};

#ifndef _WIN32
// 24 * 365 * 10 hours, about ten years before the test started; an unchanged write time of this
// value proves the file was not written.
const fs::file_time_type kLongAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 10);
// The RLIMIT_FSIZE limits in force before fileSizeLimit, shared with fileSizeUnlimited, so each
// limit must be followed by one unlimit.
rlimit savedLimit{};

// Writes to files stop at bytes (the signal such a write raises is ignored) until fileSizeUnlimited.
void fileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &savedLimit);
    // By default SIGXFSZ ends the process; ignored, a write past the limit fails with EFBIG
    // instead, which surfaces as "File too large".
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = savedLimit;
    // Only the soft limit is lowered, so the unchanged hard limit lets a non-root process raise it
    // back.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

void fileSizeUnlimited() {
    setrlimit(RLIMIT_FSIZE, &savedLimit);
    std::signal(SIGXFSZ, SIG_DFL);
}

// Fills the file system of folder up to free bytes.
void fillLeaving(const std::string& folder, off_t free) {
    // The filler stays in folder; it is created in a before step, ahead of runCase's name
    // snapshot, so it counts as present.
    const std::string filler = folder + "/filler";
    const int out = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(out, 0);
    const std::string block(1 << 16, 'x');
    // 64 KiB blocks until write returns 0 or fails, i.e. the file system is full.
    while (write(out, block.data(), block.size()) > 0) {
    }
    const off_t size = lseek(out, 0, SEEK_END);
    // Only more written than free can be given back.
    ASSERT_GT(size, free);
    // Cutting the last free bytes off the filler frees that much, e.g. 384 KiB on the 1 MiB tmpfs.
    EXPECT_EQ(ftruncate(out, size - free), 0);
    close(out);
}

// A tmpfs of 1 MiB on folder for the life of the object (root only).
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : folder_(folder) {
        // Mounting needs privilege; on failure strerror(errno) is kept for the skip or assert
        // message.
        mounted_ = mount("korvane-test", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        // MNT_DETACH detaches even if a file in the mount is still open.
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

private:
    std::string folder_, why_;
    bool mounted_ = false;
};
#endif

// Order matters: the disk is mounted before the target is written so the target lives on it, the
// stamp is taken before meanwhile changes the file, and the snapshots come after meanwhile.
void runCase(const Case& c) {
    SCOPED_TRACE(c.what);
    TempDir dir;
#ifndef _WIN32
    // Declared after dir, so it is destroyed first and the tmpfs is unmounted before the folder is
    // removed.
    std::unique_ptr<SmallDisk> disk;
    if (c.nearlyFullDisk) {
        disk = std::make_unique<SmallDisk>(dir.path());
        // An assertion here returns from runCase only; the remaining cases still run.
        ASSERT_TRUE(disk->mounted()) << disk->why();
    }
#endif
    const std::string target = dir.write("stage.dls", "old content");
    if (c.before) c.before(dir, target);
    Save save;
    {
        FileReader load;  // closed after the load, as a track file's is
        // If the load fails, loaded stays default-constructed.
        if (load.open(target.c_str())) save.loaded = load.stamp();
    }
    save.backup = c.backup;
    if (c.meanwhile) c.meanwhile(dir, target);
    const std::string old = TempDir::read(target);
    const std::set<std::string> present = names(dir.path());
    // Size 0 gives the 11-byte "new content"; otherwise size bytes of 'n', e.g. 256 KiB.
    const std::string content = c.size ? std::string(c.size, 'n') : "new content";
    EXPECT_EQ(save(target, content), c.saved) << save.error;
    EXPECT_NE(save.error.find(c.error), std::string::npos) << save.error;
    // A failed save must leave exactly the bytes read just before it.
    EXPECT_TRUE(TempDir::read(target) == (c.saved ? content : old)) << "a failed save changed the file";
    EXPECT_EQ(names(dir.path()), present) << "a temporary file or folder was left or a file removed";
    if (c.after) c.after(dir, target);
}

// Built fresh on each call; the two tests split the rows by nearlyFullDisk.
std::vector<Case> saveCases() {
    return {
        {"plain file", nullptr, true, nullptr},
        {"read-only file",
         [](TempDir&, const std::string& t) {
             // Read-only for everyone, so the save must fail; after gives the owner back write
             // access.
             fs::permissions(t, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         false,
         [](TempDir&, const std::string& t) {
             fs::permissions(t, fs::perms::owner_all);
         }},
        {"existing temporary names",
         [](TempDir& d, const std::string&) {
             // Names a replacement could pick for its temporary file; the save must succeed
             // without touching them.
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
             // The other name sees the new bytes, so the file was rewritten in place rather than
             // swapped for a new one.
             EXPECT_EQ(TempDir::read(d.path("other-name.dls")), "new content");
#ifndef _WIN32  // the Windows runtime's stat counts one link always
             EXPECT_EQ(fs::hard_link_count(t), 2u);
#endif
         }},
        {"crash before the replace",
         [](TempDir&, const std::string& t) {
             crashTarget = t;
             crashSawOldTarget = crashSawNewTemporary = false;
             // The hook runs inside commit just before the target is replaced, recording whether
             // the target still held the old bytes and some sibling already held the new ones.
             FileReplacement::beforeReplace = [] {
                 crashSawOldTarget = TempDir::read(crashTarget) == "old content";
                 for (const auto& entry : fs::directory_iterator(fs::path(crashTarget).parent_path()))
                     if (entry.path().string() != crashTarget && TempDir::read(entry.path().string()) == "new content")
                         crashSawNewTemporary = true;
             };
         },
         true,
         [](TempDir&, const std::string&) {
             // beforeReplace is static, so it is cleared before any later case runs.
             FileReplacement::beforeReplace = nullptr;
             EXPECT_TRUE(crashSawOldTarget);
             EXPECT_TRUE(crashSawNewTemporary);
         }},
        {"replaced by a file of the same size after load", nullptr, false, nullptr,
         [](TempDir& d, const std::string& t) {
             const std::string other = d.write("other.dls", "OLD CONTENT");
             // Same 11-byte size, different content, and a different file under the target's name.
             fs::rename(other, t);
         },
         false, 0, false, "changed since it was loaded"},
        {"rewritten in place after load, its write time set back", nullptr, false, nullptr,
         [](TempDir&, const std::string& t) {
             const auto written = fs::last_write_time(t);
             std::ofstream(t, std::ios::binary | std::ios::trunc) << "OLD CONTENT";
             // Size and write time match the load again, yet the save must still be refused.
             fs::last_write_time(t, written);
         },
         false, 0, false, "changed since it was loaded"},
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
             // The target becomes a relative link to real.dls; the save must write through it and
             // keep the link.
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
                 // Only root can hand the file to arbitrary ids; otherwise only the mode is
                 // checked.
                 EXPECT_EQ(chown(t.c_str(), 1234, 5678), 0);
             }
         },
         true,
         [](TempDir&, const std::string& t) {
             struct stat st;
             ASSERT_EQ(stat(t.c_str(), &st), 0);
             // 07777 keeps permission, setuid, setgid and sticky bits and drops the file type
             // bits.
             EXPECT_EQ(st.st_mode & 07777, 0600u);
             if (geteuid() == 0) {
                 EXPECT_EQ(st.st_uid, 1234u);
                 EXPECT_EQ(st.st_gid, 5678u);
             }
         }},
        {"extended attributes kept",
         [](TempDir&, const std::string& t) {
             ASSERT_EQ(setxattr(t.c_str(), "user.korvane", "kept", 4, 0), 0) << std::strerror(errno);
         },
         true,
         [](TempDir&, const std::string& t) {
             char value[16] = {};
             // Four bytes come back without a terminator; the zeroed buffer supplies it for STREQ.
             EXPECT_EQ(getxattr(t.c_str(), "user.korvane", value, sizeof value), 4);
             EXPECT_STREQ(value, "kept");
         }},
        {"no backup folder left by a failed backup", nullptr, false,
         [](TempDir& d, const std::string&) {
             // The limit is lifted before anything else, so the checks and cleanup can write.
             fileSizeUnlimited();
             EXPECT_FALSE(fs::exists(d.path("backup")));
         },
         [](TempDir&, const std::string&) { fileSizeLimit(4); },  // the copy stops after 4 bytes
         true, 0, false, "the backup failed"},
        // A file with another name keeps its identity: it is overwritten in place, all or nothing.
        {"hard link, a write failing after the space was taken",
         [](TempDir& d, const std::string& t) {
             fs::create_hard_link(t, d.path("other-name.dls"));
             // The 64 KiB content cannot fit under 4096 bytes, so the in-place write fails inside
             // commit and the old bytes must be restored.
             FileReplacement::beforeReplace = [] { fileSizeLimit(4096); };
         },
         false,
         [](TempDir& d, const std::string&) {
             fileSizeUnlimited();
             FileReplacement::beforeReplace = nullptr;
             EXPECT_TRUE(TempDir::read(d.path("other-name.dls")) == "old content") << "the old bytes were not put back";
         },
         nullptr, false, 64 * 1024, false, "File too large"},
        {"hard link with too little space",
         [](TempDir& d, const std::string& t) {
             fs::create_hard_link(t, d.path("other-name.dls"));
             // With 384 KiB free a 256 KiB save is refused, while 640 KiB is enough, so more than
             // the content's size must be free.
             fillLeaving(d.path(), 384 * 1024);
             fs::last_write_time(t, kLongAgo);
         },
         false,
         [](TempDir& d, const std::string& t) {
             EXPECT_EQ(TempDir::read(d.path("other-name.dls")), "old content");
             EXPECT_TRUE(fs::last_write_time(t) == kLongAgo) << "the file was written before its space was reserved";
         },
         nullptr, false, 256 * 1024, true, "no space left on the disk"},
        {"hard link with just enough space",
         [](TempDir& d, const std::string& t) {
             fs::create_hard_link(t, d.path("other-name.dls"));
             fillLeaving(d.path(), 640 * 1024);
         },
         true,
         [](TempDir& d, const std::string&) {
             EXPECT_EQ(TempDir::read(d.path("other-name.dls")), std::string(256 * 1024, 'n'));
         },
         nullptr, false, 256 * 1024, true},
#endif
    };
}

// Rows needing a mounted tmpfs run in the next test only.
TEST(FileReplace, SaveKeepsWhatTheFileIs) {
    for (const Case& c : saveCases())
        if (!c.nearlyFullDisk) runCase(c);
}

#ifndef _WIN32
TEST(FileReplace, SaveOnANearlyFullDiskHappensWholeOrNotAtAll) {
    {
        TempDir probe;
        // Probe mount only; it is unmounted at the block's end, before each case mounts its own.
        SmallDisk disk(probe.path());
        if (!disk.mounted()) GTEST_SKIP() << "a small file system of its own (tmpfs) cannot be mounted here (" << disk.why()
                                          << "): run as root to test a save on a nearly full disk";
    }
    for (const Case& c : saveCases())
        if (c.nearlyFullDisk) runCase(c);
}
#endif

#ifndef _WIN32
// A process that dies before the replace leaves the old file whole, and the next save goes through.
TEST(FileReplace, ProcessDyingBeforeTheReplaceLeavesTheOldFile) {
    TempDir dir;
    const std::string target = dir.write("stage.dls", "old content");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The hook exits 0, so a 0 status proves the process died at the replace; _exit(1) flags a
        // save that never reached it.
        FileReplacement::beforeReplace = [] { _exit(0); };
        replace(target, "new content");
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Anything but a normal exit with 0 means the hook was not reached.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(TempDir::read(target), "old content");
    // Whatever the dead process left must not block the next save.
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
    // The target gets "<", source bytes 10 to 15 "abcdef", then 0 to 2 "012".
    ASSERT_TRUE(file.copyFrom(reader, 0, 3));
    // 12 + 5 = 17 passes the 16-byte end; the commit result shows nothing of it was written.
    EXPECT_FALSE(file.copyFrom(reader, 12, 5)) << "past the end of the source";
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(TempDir::read(target), "<abcdef012");
    char bytes[4] = {};
    // 12 + 4 = 16 ends exactly at the end; 13 + 4 = 17 does not fit.
    EXPECT_TRUE(reader.readAt(12, bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "cdef");
    EXPECT_FALSE(reader.readAt(13, bytes, 4));
    // A folder cannot be opened for reading.
    EXPECT_FALSE(reader.open(dir.path().c_str())) << "a folder";
}

}  // namespace
