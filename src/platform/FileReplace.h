#pragma once
// Reading a file at offsets, and writing a new version of a file so that a crash at any point
// leaves the old or the new version whole, without changing what the file is: its mode, owner and
// attributes stay, a symbolic link is written through to its target and hard links keep sharing it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rbr::platform {

// Which file a path names and when it last changed: a file replaced by another of the same size, or
// rewritten in place, has another stamp.
struct FileStamp {
    uint64_t device = 0;   // posix: the device; Windows: the volume's serial number
    uint64_t file = 0;     // posix: the inode; Windows: the file index
    int64_t size = -1;
    int64_t modified = 0;  // time of the last write (posix: ns; Windows: 100 ns ticks)
    int64_t changed = 0;   // time of the last change of content or status, where the system keeps one

    bool operator==(const FileStamp& o) const {
        return device == o.device && file == o.file && size == o.size && modified == o.modified && changed == o.changed;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// The stamp of the file a path names (symbolic links followed); size -1 when there is none.
FileStamp fileStamp(const char* path);

class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // A regular file; false for anything else.
    bool open(const char* path);
    bool isOpen() const { return handle_ != kNone; }
    int64_t size() const { return size_; }
    // The file's stamp when it was opened.
    const FileStamp& stamp() const { return stamp_; }
    // Exactly length bytes at offset, or false.
    bool readAt(int64_t offset, void* out, size_t length) const;

    static constexpr intptr_t kNone = -1;
    intptr_t handle() const { return handle_; }

private:
    intptr_t handle_ = kNone;
    int64_t size_ = 0;
    FileStamp stamp_;
};

// The new content goes into a fresh temporary file beside the target (a name that no existing file
// has), which is flushed to disk and then takes the target's place in one step (posix: rename, then
// the folder is flushed; Windows: ReplaceFile, which keeps the attributes). A target with more than
// one hard link, or whose owner or extended attributes cannot be given to the new file, is
// overwritten in place from the finished temporary file instead: its whole new size is reserved
// first, and when a write fails all the same its old bytes are put back. Until commit succeeds the
// target is untouched (see targetIntact() for the one way it may not be).
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();  // a replacement that was not committed removes its temporary file
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False (see error()) when the target is read-only or cannot be written, or is no regular file.
    // With loaded, also when the target is no longer the file of that stamp (replaced or changed
    // since it was read); commit checks it again before the target is touched.
    bool open(const char* target, const FileStamp* loaded = nullptr);
    bool write(const void* bytes, size_t length);
    // Appends length bytes of source from offset, by the kernel's copy where there is one.
    bool copyFrom(const FileReader& source, int64_t offset, int64_t length);
    bool commit();
    void abandon();

    const std::string& error() const { return error_; }
    // False only after an overwrite in place failed and the old bytes could not be put back either.
    bool targetIntact() const { return intact_; }
    const std::string& temporaryPath() const { return temporary_; }
    const std::string& targetPath() const { return target_; }

    // For tests: called after the temporary file is complete, before the target is touched.
    static void (*beforeReplace)();

private:
    bool fail(const std::string& why);
    bool overwriteInPlace();
    bool unchangedSinceLoad();

    intptr_t handle_ = FileReader::kNone;
    std::string target_;
    std::string temporary_;
    std::string error_;
    bool inPlace_ = false;
    bool targetExists_ = false;
    bool intact_ = true;
    bool checkLoaded_ = false;
    FileStamp loaded_;
    uint32_t attributes_ = 0;  // Windows: the target's file attributes
};

}  // namespace rbr::platform
