#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/posix/PathCase.h"

namespace rbr::platform {

namespace {

int fd(intptr_t handle) { return int(handle); }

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

bool FileReplacement::open(const char* target) {
    abandon();
    error_.clear();
    inPlace_ = false;
    if (!target || !*target) return fail("no file name");
    target_ = finalPath(posix::resolveCase(target));
    struct stat st;
    targetExists_ = stat(target_.c_str(), &st) == 0;
    if (targetExists_) {
        if (!S_ISREG(st.st_mode)) return fail("not a regular file");
        // Read-only is the file's mode, for every user: a privileged one passes access().
        if ((st.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0) return fail("the file is read-only");
        inPlace_ = st.st_nlink > 1;
    } else if (errno != ENOENT) {
        return fail(std::strerror(errno));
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
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(out, 0666 & ~mask);
    }
    return true;
}

bool FileReplacement::write(const void* bytes, size_t length) {
    if (handle_ == FileReader::kNone) return false;
    return writeAll(fd(handle_), static_cast<const char*>(bytes), length) || fail(std::strerror(errno));
}

bool FileReplacement::copyFrom(const FileReader& source, int64_t offset, int64_t length) {
    if (handle_ == FileReader::kNone || !source.isOpen() || offset < 0 || offset + length > source.size()) return false;
    return copyRange(fd(source.handle()), offset, fd(handle_), length) || fail(std::strerror(errno));
}

// The finished temporary file is kept until the target holds all of it, so a crash meanwhile
// leaves the new content on disk.
bool FileReplacement::overwriteInPlace() {
    const int out = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) return fail(std::strerror(errno));
    struct stat st;
    bool ok = fstat(fd(handle_), &st) == 0 && copyRange(fd(handle_), 0, out, int64_t(st.st_size)) &&
              ftruncate(out, st.st_size) == 0 && fsync(out) == 0;
    if (!ok) error_ = std::strerror(errno);
    if (close(out) != 0) ok = false;
    if (ok) unlink(temporary_.c_str());
    return ok;
}

bool FileReplacement::commit() {
    if (handle_ == FileReader::kNone) return false;
    if (fsync(fd(handle_)) != 0) return fail(std::strerror(errno));
    if (beforeReplace) beforeReplace();
    if (inPlace_) {
        const bool ok = overwriteInPlace();
        close(fd(handle_));
        handle_ = FileReader::kNone;
        if (!ok) {
            // The target may be half written now: the whole new content stays in the temporary file.
            error_ += "; the new content is kept in " + temporary_;
            temporary_.clear();
            return false;
        }
        temporary_.clear();
        return true;
    }
    if (close(fd(handle_)) != 0) {
        handle_ = FileReader::kNone;
        return fail(std::strerror(errno));
    }
    handle_ = FileReader::kNone;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(std::strerror(errno));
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
