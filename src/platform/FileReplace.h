#pragma once
// Reading a file at offsets, and writing a new version of a file so that a crash at any point
// leaves the old or the new version whole, without changing what the file is: its mode, owner and
// attributes stay, a symbolic link is written through to its target and hard links keep sharing it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rbr::platform {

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
    // Exactly length bytes at offset, or false.
    bool readAt(int64_t offset, void* out, size_t length) const;

    static constexpr intptr_t kNone = -1;
    intptr_t handle() const { return handle_; }

private:
    intptr_t handle_ = kNone;
    int64_t size_ = 0;
};

// The new content goes into a fresh temporary file beside the target (a name that no existing file
// has), which is flushed to disk and then takes the target's place in one step (posix: rename, then
// the folder is flushed; Windows: ReplaceFile, which keeps the attributes). A target with more than
// one hard link, or whose owner cannot be given to the new file, is overwritten in place from the
// finished temporary file instead. Until commit succeeds the target is untouched.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();  // a replacement that was not committed removes its temporary file
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False (see error()) when the target is read-only or cannot be written, or is no regular file.
    bool open(const char* target);
    bool write(const void* bytes, size_t length);
    // Appends length bytes of source from offset, by the kernel's copy where there is one.
    bool copyFrom(const FileReader& source, int64_t offset, int64_t length);
    bool commit();
    void abandon();

    const std::string& error() const { return error_; }
    const std::string& temporaryPath() const { return temporary_; }
    const std::string& targetPath() const { return target_; }

    // For tests: called after the temporary file is complete, before the target is touched.
    static void (*beforeReplace)();

private:
    bool fail(const std::string& why);
    bool overwriteInPlace();

    intptr_t handle_ = FileReader::kNone;
    std::string target_;
    std::string temporary_;
    std::string error_;
    bool inPlace_ = false;
    bool targetExists_ = false;
    uint32_t attributes_ = 0;  // Windows: the target's file attributes
};

}  // namespace rbr::platform
