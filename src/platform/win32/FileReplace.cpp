#include "platform/FileReplace.h"

#include <windows.h>

#include <vector>

#include "platform/Files.h"

namespace rbr::platform {

namespace {

HANDLE h(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::string lastError() {
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0,
                                   text, sizeof text, nullptr);
    std::string out(text, n);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.')) out.pop_back();
    return out.empty() ? "error " + std::to_string(GetLastError()) : out;
}

bool writeAll(HANDLE out, const char* bytes, size_t length) {
    while (length > 0) {
        const DWORD chunk = DWORD(length > (1u << 30) ? (1u << 30) : length);
        DWORD put = 0;
        if (!WriteFile(out, bytes, chunk, &put, nullptr) || put == 0) return false;
        bytes += put;
        length -= put;
    }
    return true;
}

bool readAt(HANDLE in, int64_t offset, char* out, size_t length) {
    while (length > 0) {
        OVERLAPPED at = {};
        at.Offset = DWORD(uint64_t(offset));
        at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
        const DWORD chunk = DWORD(length > (1u << 30) ? (1u << 30) : length);
        DWORD got = 0;
        if (!ReadFile(in, out, chunk, &got, &at) || got == 0) return false;
        out += got;
        offset += got;
        length -= got;
    }
    return true;
}

}  // namespace

void (*FileReplacement::beforeReplace)() = nullptr;

FileReader::~FileReader() {
    if (handle_ != kNone) CloseHandle(h(handle_));
}

bool FileReader::open(const char* path) {
    if (handle_ != kNone) CloseHandle(h(handle_));
    handle_ = kNone;
    if (!path) return false;
    HANDLE in = CreateFileA(nativePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (GetFileType(in) != FILE_TYPE_DISK || !GetFileSizeEx(in, &size)) {
        CloseHandle(in);
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(in);
    size_ = size.QuadPart;
    return true;
}

bool FileReader::readAt(int64_t offset, void* out, size_t length) const {
    if (handle_ == kNone || offset < 0 || offset + int64_t(length) > size_) return false;
    return platform::readAt(h(handle_), offset, static_cast<char*>(out), length);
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
    target_ = nativePath(target);
    const DWORD attributes = GetFileAttributesA(target_.c_str());
    targetExists_ = attributes != INVALID_FILE_ATTRIBUTES;
    attributes_ = targetExists_ ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (targetExists_) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail("not a regular file");
        if (attributes & FILE_ATTRIBUTE_READONLY) return fail("the file is read-only");
        HANDLE probe = CreateFileA(target_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) return fail(lastError());
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileInformationByHandle(probe, &info)) inPlace_ = info.nNumberOfLinks > 1;
        CloseHandle(probe);
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return fail(lastError());
    }
    // CREATE_NEW never opens a file that exists: try names until one is free.
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (DWORD attempt = 0; attempt < 1000; ++attempt) {
        char suffix[24];
        wsprintfA(suffix, ".%08lx.tmp", static_cast<unsigned long>(seed + attempt * 7919));
        const std::string name = target_ + suffix;
        HANDLE out = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<intptr_t>(out);
            temporary_ = name;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return fail("cannot create a temporary file beside it: " + lastError());
    }
    return fail("no free temporary name beside it");
}

bool FileReplacement::write(const void* bytes, size_t length) {
    if (handle_ == FileReader::kNone) return false;
    return writeAll(h(handle_), static_cast<const char*>(bytes), length) || fail(lastError());
}

bool FileReplacement::copyFrom(const FileReader& source, int64_t offset, int64_t length) {
    if (handle_ == FileReader::kNone || !source.isOpen() || offset < 0 || offset + length > source.size()) return false;
    std::vector<char> buffer(size_t(std::min<int64_t>(length, 1 << 20)));
    while (length > 0) {
        const size_t chunk = size_t(std::min<int64_t>(length, int64_t(buffer.size())));
        if (!source.readAt(offset, buffer.data(), chunk) || !writeAll(h(handle_), buffer.data(), chunk))
            return fail(lastError());
        offset += int64_t(chunk);
        length -= int64_t(chunk);
    }
    return true;
}

// Copying over the existing file keeps it the same file, so its other names see the new content.
bool FileReplacement::overwriteInPlace() {
    if (!CopyFileA(temporary_.c_str(), target_.c_str(), FALSE)) {
        error_ = lastError() + "; the new content is kept in " + temporary_;
        temporary_.clear();
        return false;
    }
    DeleteFileA(temporary_.c_str());
    temporary_.clear();
    return true;
}

bool FileReplacement::commit() {
    if (handle_ == FileReader::kNone) return false;
    const bool flushed = FlushFileBuffers(h(handle_)) != FALSE;
    CloseHandle(h(handle_));
    handle_ = FileReader::kNone;
    if (!flushed) return fail(lastError());
    if (beforeReplace) beforeReplace();
    if (inPlace_) return overwriteInPlace();
    // ReplaceFile keeps the target's attributes, security and creation time.
    const bool replaced = targetExists_
                              ? ReplaceFileA(target_.c_str(), temporary_.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != FALSE
                              : MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!replaced) return fail(lastError());
    temporary_.clear();
    // ReplaceFile keeps them on Windows; not every implementation of it does, so they are set again.
    if (targetExists_) SetFileAttributesA(target_.c_str(), attributes_);
    return true;
}

void FileReplacement::abandon() {
    if (handle_ != FileReader::kNone) CloseHandle(h(handle_));
    handle_ = FileReader::kNone;
    if (!temporary_.empty()) DeleteFileA(temporary_.c_str());
    temporary_.clear();
}

}  // namespace rbr::platform
