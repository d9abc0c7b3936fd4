#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/posix/PathCase.h"

namespace rbr::platform {

namespace {

int fd(intptr_t handle) { return int(handle); }

// What failed, in the words a user reads: a full disk says so.
std::string errorText(int error) {
    if (error == ENOSPC || error == EDQUOT) return "no space left on the disk";
    return std::strerror(error);
}

int64_t nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileStamp stampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.device = uint64_t(st.st_dev);
    stamp.file = uint64_t(st.st_ino);
    stamp.size = int64_t(st.st_size);
    stamp.modified = nanoseconds(st.st_mtim);
    // A rewrite that sets the time of the last write back still moves this one.
    stamp.changed = nanoseconds(st.st_ctim);
    return stamp;
}

bool writeAll(int out, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t put = ::write(out, bytes, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        length -= size_t(put);
    }
    return true;
}

// In the kernel where it can (no bytes through user space), else through a buffer.
bool copyRange(int in, int64_t offset, int out, int64_t length) {
    loff_t from = offset;
    while (length > 0) {
        const ssize_t moved = copy_file_range(in, &from, out, nullptr, size_t(length), 0);
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) break;
        length -= moved;
    }
    std::vector<char> buffer(length > 0 ? 1 << 20 : 0);
    while (length > 0) {
        const ssize_t got = pread(in, buffer.data(), size_t(std::min<int64_t>(length, int64_t(buffer.size()))), from);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || !writeAll(out, buffer.data(), size_t(got))) return false;
        from += got;
        length -= got;
    }
    return true;
}

bool readAll(int in, char* out, size_t length) {
    for (int64_t offset = 0; length > 0;) {
        const ssize_t got = pread(in, out, length, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += got;
        length -= size_t(got);
    }
    return true;
}

bool writeAllAt(int out, const char* bytes, size_t length) {
    for (int64_t offset = 0; length > 0;) {
        const ssize_t put = pwrite(out, bytes, length, offset);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        offset += put;
        length -= size_t(put);
    }
    return true;
}

// Space for size bytes of the file, taken before any of its bytes are overwritten; 0 or the error.
int reserve(int out, off_t size) {
    if (size <= 0) return 0;
    if (fallocate(out, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    return posix_fallocate(out, 0, size);  // may extend the file: the caller cuts it back on failure
}

// Every extended attribute of the file at path onto out. False when one cannot be read or set; a
// file system without them has none to copy.
bool copyAttributes(const std::string& path, int out) {
    ssize_t length = listxattr(path.c_str(), nullptr, 0);
    if (length < 0) return errno == ENOTSUP || errno == ENOSYS;
    std::vector<char> names(size_t(length) + 1, '\0');
    length = listxattr(path.c_str(), names.data(), names.size() - 1);
    if (length < 0) return false;
    for (const char* name = names.data(); name < names.data() + length; name += std::strlen(name) + 1) {
        const ssize_t size = getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) return false;
        std::vector<char> value(size_t(size) + 1);
        const ssize_t got = getxattr(path.c_str(), name, value.data(), size_t(size));
        if (got < 0 || fsetxattr(out, name, value.data(), size_t(got), 0) != 0) return false;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names: symbolic links followed, so that saving writes through them.
std::string finalPath(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out = real;
    std::free(real);
    return out;
}

}  // namespace

void (*FileReplacement::beforeReplace)() = nullptr;

FileStamp fileStamp(const char* path) {
    struct stat st;
    if (!path || stat(posix::resolveCase(path).c_str(), &st) != 0) return {};
    return stampOf(st);
}

FileReader::~FileReader() {
    if (handle_ != kNone) close(fd(handle_));
}

bool FileReader::open(const char* path) {
    if (handle_ != kNone) close(fd(handle_));
    handle_ = kNone;
    if (!path) return false;
    const int in = ::open(posix::resolveCase(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    handle_ = in;
    size_ = int64_t(st.st_size);
    stamp_ = stampOf(st);
    return true;
}

bool FileReader::readAt(int64_t offset, void* out, size_t length) const {
    if (handle_ == kNone || offset < 0 || offset + int64_t(length) > size_) return false;
    char* to = static_cast<char*>(out);
    while (length > 0) {
        const ssize_t got = pread(fd(handle_), to, length, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        offset += got;
        length -= size_t(got);
    }
    return true;
}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::fail(const std::string& why) {
    error_ = why;
    return false;
}

bool FileReplacement::open(const char* target, const FileStamp* loaded) {
    abandon();
    error_.clear();
    inPlace_ = false;
    intact_ = true;
    checkLoaded_ = loaded != nullptr;
    if (loaded) loaded_ = *loaded;
    if (!target || !*target) return fail("no file name");
    target_ = finalPath(posix::resolveCase(target));
    struct stat st;
    targetExists_ = stat(target_.c_str(), &st) == 0;
    if (targetExists_) {
        if (!S_ISREG(st.st_mode)) return fail("not a regular file");
        // Read-only is the file's mode, for every user: a privileged one passes access().
        if ((st.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0) return fail("the file is read-only");
        inPlace_ = st.st_nlink > 1;
        if (checkLoaded_ && stampOf(st) != loaded_) return fail("the file changed since it was loaded");
    } else if (errno != ENOENT) {
        return fail(std::strerror(errno));
    } else if (checkLoaded_) {
        return fail("the file changed since it was loaded (it is gone)");
    }
    std::string name = target_ + ".XXXXXX";
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    // mkostemp makes the name with O_EXCL: an existing file of that name is never touched.
    const int out = mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) return fail("cannot create a temporary file beside it: " + std::string(std::strerror(errno)));
    handle_ = out;
    temporary_ = pattern.data();
    if (targetExists_) {
        if (fchown(out, st.st_uid, st.st_gid) != 0) inPlace_ = true;  // the owner would change: keep the file
        fchmod(out, st.st_mode & 07777);
        if (!copyAttributes(target_, out)) inPlace_ = true;  // so would an attribute
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(out, 0666 & ~mask);
    }
    return true;
}

bool FileReplacement::write(const void* bytes, size_t length) {
    if (handle_ == FileReader::kNone) return false;
    return writeAll(fd(handle_), static_cast<const char*>(bytes), length) || fail(errorText(errno));
}

bool FileReplacement::copyFrom(const FileReader& source, int64_t offset, int64_t length) {
    if (handle_ == FileReader::kNone || !source.isOpen() || offset < 0 || offset + length > source.size()) return false;
    return copyRange(fd(source.handle()), offset, fd(handle_), length) || fail(errorText(errno));
}

bool FileReplacement::unchangedSinceLoad() {
    return !checkLoaded_ || fileStamp(target_.c_str()) == loaded_ || fail("the file changed since it was loaded");
}

// The target is overwritten only once its whole new size is reserved, and its old bytes are kept
// meanwhile: a write that fails all the same puts them back.
bool FileReplacement::overwriteInPlace() {
    const int out = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
    if (out < 0) return fail(errorText(errno));
    struct stat old, now;
    if (fstat(out, &old) != 0 || fstat(fd(handle_), &now) != 0) {
        const int e = errno;
        close(out);
        return fail(errorText(e));
    }
    if (checkLoaded_ && stampOf(old) != loaded_) {
        close(out);
        return fail("the file changed since it was loaded");
    }
    std::unique_ptr<char[]> oldBytes(new (std::nothrow) char[size_t(old.st_size) + 1]);
    if (!oldBytes || !readAll(out, oldBytes.get(), size_t(old.st_size))) {
        close(out);
        return fail("its old content cannot be kept while it is overwritten");
    }
    if (const int e = reserve(out, now.st_size)) {
        struct stat after;
        const bool cut = fstat(out, &after) == 0 && (after.st_size == old.st_size || ftruncate(out, old.st_size) == 0);
        close(out);
        intact_ = cut;
        return fail(errorText(e) + (cut ? "" : "; its size could not be put back"));
    }
    if (copyRange(fd(handle_), 0, out, int64_t(now.st_size)) && ftruncate(out, now.st_size) == 0 && fsync(out) == 0)
        return close(out) == 0 || fail(errorText(errno));
    const int e = errno;
    intact_ = writeAllAt(out, oldBytes.get(), size_t(old.st_size)) && ftruncate(out, old.st_size) == 0 &&
              fsync(out) == 0;
    close(out);
    return fail(errorText(e) + (intact_ ? "" : "; its old content could not be put back"));
}

bool FileReplacement::commit() {
    if (handle_ == FileReader::kNone) return false;
    if (fsync(fd(handle_)) != 0) return fail(errorText(errno));
    if (beforeReplace) beforeReplace();
    if (!unchangedSinceLoad()) return false;
    if (inPlace_) {
        const bool ok = overwriteInPlace();
        close(fd(handle_));
        handle_ = FileReader::kNone;
        if (ok) {
            unlink(temporary_.c_str());
        } else if (!intact_) {
            // The target is damaged: the whole new content stays in the temporary file.
            error_ += "; the new content is kept in " + temporary_;
        } else {
            return false;  // the target is as it was; the temporary file goes
        }
        temporary_.clear();
        return ok;
    }
    if (close(fd(handle_)) != 0) {
        handle_ = FileReader::kNone;
        return fail(errorText(errno));
    }
    handle_ = FileReader::kNone;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errorText(errno));
    temporary_.clear();
    // The rename itself is on disk only once the folder is.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void FileReplacement::abandon() {
    if (handle_ != FileReader::kNone) close(fd(handle_));
    handle_ = FileReader::kNone;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace rbr::platform
