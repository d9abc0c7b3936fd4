/*
 * Posix versions of the file helpers the plug-in calls with Windows-style paths, each path passing
 * through posix::resolveCase before it reaches the system. They answer whether a path exists or is
 * a folder, build absolute paths lexically, copy a file without replacing an existing one, and
 * create or remove folders.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/posix/PathCase.h"

namespace rbr::platform {

Access fileAccess(const char* path) {
    if (!path) return Access::Unknown;
    if (access(posix::resolveCase(path).c_str(), F_OK) == 0) return Access::Exists;
    // ENOTDIR also counts as missing, since a path through a file cannot exist; other errors such
    // as EACCES leave the answer unknown.
    return errno == ENOENT || errno == ENOTDIR ? Access::Missing : Access::Unknown;
}

bool isDirectory(const char* path) {
    struct stat st;
    return path && stat(posix::resolveCase(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string absolutePath(const char* name) {
    if (!name) return {};
    std::string given = posix::slashes(name);
    if (given.empty() || given[0] != '/') {
        std::vector<char> cwd(4096);
        // On ERANGE the buffer doubles, up to just past 1 MiB; any other failure gives an empty
        // result.
        while (!getcwd(cwd.data(), cwd.size())) {
            if (errno != ERANGE || cwd.size() > (1u << 20)) return {};
            cwd.resize(cwd.size() * 2);
        }
        given = std::string(cwd.data()) + "/" + given;
    }
    // Lexical clean-up like _fullpath: "." and empty parts dropped, ".." takes one part back.
    std::vector<std::string> parts;
    // Starting at 1 skips the leading slash. Each step takes the part up to the next slash, so
    // "/a/./b/../c/" gives the parts a and c and the result "/a/c/"; a ".." at the root stays at
    // the root.
    size_t pos = 1;
    while (pos <= given.size()) {
        size_t end = given.find('/', pos);
        if (end == std::string::npos) end = given.size();
        std::string part = given.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        pos = end + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    // An empty list means the root, "/"; a trailing slash in the input is kept.
    if (out.empty() || given.back() == '/') out += '/';
    return out;
}

std::string tempFolder() {
    const char* env = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string folder = env && *env ? env : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

bool copyFileNoReplace(const char* from, const char* to) {
    if (!from || !to) return false;
    int in = open(posix::resolveCase(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    std::string target = posix::resolveCase(to);
    // O_EXCL makes the open fail when the target exists, and the new file takes the source's
    // permission bits.
    int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        close(in);
        return false;
    }
    // In the kernel (no bytes through user space) where it can; through a buffer where it cannot.
    bool ok = true;
    off_t copied = 0;
    // copy_file_range advances both file offsets, so the read loop below resumes where it stopped;
    // after a full copy that loop only reads end of file.
    while (copied < st.st_size) {
        const ssize_t moved = copy_file_range(in, nullptr, out, nullptr, size_t(st.st_size - copied), 0);
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) break;
        copied += moved;
    }
    char chunk[65536];
    for (;;) {
        ssize_t got = read(in, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            ssize_t put = write(out, chunk + done, size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) ok = false;
            else done += put;
        }
        if (!ok) break;
    }
    // CopyFile keeps the time of the last write.
    if (ok) {
        const timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
    }
    close(in);
    if (close(out) != 0) ok = false;
    // A failed copy removes the partial target, which O_EXCL shows this call created.
    if (!ok) unlink(target.c_str());
    return ok;
}

bool createDirectory(const char* path) {
    return path && mkdir(posix::resolveCase(path).c_str(), 0777) == 0;
}

bool removeDirectory(const char* path) { return path && rmdir(posix::resolveCase(path).c_str()) == 0; }

char nativeSeparator() { return '/'; }

std::string nativePath(const char* path) { return posix::resolveCase(path); }

std::filesystem::path fileSystemPath(const char* path) { return std::filesystem::path(nativePath(path)); }

}  // namespace rbr::platform
