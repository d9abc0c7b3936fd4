/*
 * Reads files by offset and replaces a file's whole content without leaving it half-written.
 * FileReplacement::open checks the target and creates a uniquely named temporary file beside it.
 * write and copyFrom fill that file; copyFrom takes ranges from a FileReader of the old file.
 * commit then swaps it in with ReplaceFileW or MoveFileExW, or, for a file with several hard
 * links, copies it over the original in place. abandon, also run by the destructor, deletes an
 * uncommitted temporary file. A FileStamp given at open is compared there and again at commit, so
 * a file changed meanwhile is not overwritten.
 */
#include "platform/FileReplace.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <vector>

#include "platform/Files.h"
#include "platform/win32/WideText.h"

namespace rbr::platform {

namespace {

// Handles are kept as intptr_t in the class fields; this turns one back into a HANDLE.
HANDLE h(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::string lastError() {
    // A full disk is said in the same words on every backend.
    const DWORD code = GetLastError();
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) return "no space left on the disk";
    char text[256] = {};
    // The system's message is trimmed of trailing line breaks and periods. When nothing is left,
    // the text falls back to "error N".
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0,
                                   text, sizeof text, nullptr);
    std::string out(text, n);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.')) out.pop_back();
    return out.empty() ? "error " + std::to_string(GetLastError()) : out;
}

bool writeAll(HANDLE out, const char* bytes, size_t length) {
    while (length > 0) {
        // Each WriteFile call takes at most 1 << 30 bytes, because its length is a DWORD; a 3 GiB
        // write runs as three calls. A call that writes zero bytes counts as failure, so the loop
        // cannot spin.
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
        // Each chunk carries its position in an OVERLAPPED, so reads go to an absolute 64-bit
        // offset, split into low and high halves, rather than to the current file position.
        OVERLAPPED at = {};
        at.Offset = DWORD(uint64_t(offset));
        at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
        const DWORD chunk = DWORD(length > (1u << 30) ? (1u << 30) : length);
        DWORD got = 0;
        // Zero bytes before the length is used up means the file ended early, which counts as
        // failure.
        if (!ReadFile(in, out, chunk, &got, &at) || got == 0) return false;
        out += got;
        offset += got;
        length -= got;
    }
    return true;
}

bool writeAllAt(HANDLE out, const char* bytes, size_t length) {
    LARGE_INTEGER start = {};
    // Writes from the file's start. Used to put the old bytes back after a failed in-place
    // overwrite.
    return SetFilePointerEx(out, start, nullptr, FILE_BEGIN) && writeAll(out, bytes, length);
}

bool setSize(HANDLE file, int64_t size) {
    LARGE_INTEGER at;
    at.QuadPart = size;
    // Moving the pointer and setting the end there both grows and shrinks the file.
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// FILETIME joined into one 64-bit count from its high and low halves.
int64_t ticks(const FILETIME& t) { return int64_t(uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime); }

// Volume serial and file index tell whether this is the same file. Size, last-write time and
// change time tell whether its content or metadata moved. A failed first query returns a
// default-built stamp; a failed basic-info query leaves only changed at its default.
FileStamp stampOf(HANDLE file) {
    FileStamp stamp;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return stamp;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.file = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    stamp.size = int64_t(uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow);
    stamp.modified = ticks(info.ftLastWriteTime);
    FILE_BASIC_INFO basic;
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
        stamp.changed = basic.ChangeTime.QuadPart;
    return stamp;
}

}  // namespace

// Optional hook, null by default. commit calls it after the temporary file is flushed and closed,
// and before the target is checked and replaced.
void (*FileReplacement::beforeReplace)() = nullptr;

FileStamp fileStamp(const char* path) {
    if (!path) return {};
    // Attribute-only access with full sharing lets a stamp be taken while others hold the file
    // open. A null path or a file that cannot be opened gives an empty stamp.
    HANDLE file = CreateFileW(win32::widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    const FileStamp stamp = stampOf(file);
    CloseHandle(file);
    return stamp;
}

FileReader::~FileReader() {
    if (handle_ != kNone) CloseHandle(h(handle_));
}

// Any earlier handle is closed first, so a failed open leaves the reader closed. Only disk files
// are accepted. size_ and stamp_ describe the file as it was at open, and readAt checks ranges
// against that size.
bool FileReader::open(const char* path) {
    if (handle_ != kNone) CloseHandle(h(handle_));
    handle_ = kNone;
    if (!path) return false;
    HANDLE in = CreateFileW(win32::widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (GetFileType(in) != FILE_TYPE_DISK || !GetFileSizeEx(in, &size)) {
        CloseHandle(in);
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(in);
    size_ = size.QuadPart;
    stamp_ = stampOf(in);
    return true;
}

bool FileReader::readAt(int64_t offset, void* out, size_t length) const {
    // A range past the size recorded at open is refused whole, not read short: with size_ 100,
    // offset 90 and length 20, the result is false.
    if (handle_ == kNone || offset < 0 || offset + int64_t(length) > size_) return false;
    return platform::readAt(h(handle_), offset, static_cast<char*>(out), length);
}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::fail(const std::string& why) {
    error_ = why;
    return false;
}

// Clears all per-replacement state before any check, so a failed open leaves no handle or
// temporary file, with the reason in error_. A non-null loaded turns on the changed-since-load
// checks both here and at commit.
bool FileReplacement::open(const char* target, const FileStamp* loaded) {
    abandon();
    error_.clear();
    inPlace_ = false;
    intact_ = true;
    checkLoaded_ = loaded != nullptr;
    if (loaded) loaded_ = *loaded;
    if (!target || !*target) return fail("no file name");
    target_ = target;
    // Backslashes throughout, so the temporary name and the Win32 calls see one form.
    for (char& c : target_)
        if (c == '/') c = '\\';
    const DWORD attributes = GetFileAttributesW(win32::widePath(target_).c_str());
    targetExists_ = attributes != INVALID_FILE_ATTRIBUTES;
    // A new file gets normal attributes; an existing file's attributes are set again after
    // ReplaceFileW in commit.
    attributes_ = targetExists_ ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (targetExists_) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail("not a regular file");
        if (attributes & FILE_ATTRIBUTE_READONLY) return fail("the file is read-only");
        // Opening for writing proves the target can be written before any work is done. It also
        // gives a handle for reading the link count and the stamp.
        HANDLE probe = CreateFileW(win32::widePath(target_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) return fail(lastError());
        BY_HANDLE_FILE_INFORMATION info;
        // More than one hard link means a rename would detach this name from the others, so commit
        // writes in place instead.
        if (GetFileInformationByHandle(probe, &info)) inPlace_ = info.nNumberOfLinks > 1;
        const bool changed = checkLoaded_ && stampOf(probe) != loaded_;
        CloseHandle(probe);
        if (changed) return fail("the file changed since it was loaded");
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return fail(lastError());
    } else if (checkLoaded_) {
        return fail("the file changed since it was loaded (it is gone)");
    }
    // CREATE_NEW never opens a file that exists: try names until one is free.
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    // Tries up to 1000 names: the seed plus multiples of 7919, as eight hex digits. For example,
    // seed 0x1234 and attempt 2 give target + ".00005012.tmp".
    for (DWORD attempt = 0; attempt < 1000; ++attempt) {
        char suffix[24];
        wsprintfA(suffix, ".%08lx.tmp", static_cast<unsigned long>(seed + attempt * 7919));
        const std::string name = target_ + suffix;
        // Share mode 0 keeps others out of the temporary file while it is built.
        HANDLE out = CreateFileW(win32::widePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<intptr_t>(out);
            temporary_ = name;
            return true;
        }
        // Only a name collision moves on to the next name; any other error stops at once.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return fail("cannot create a temporary file beside it: " + lastError());
    }
    return fail("no free temporary name beside it");
}

bool FileReplacement::write(const void* bytes, size_t length) {
    if (handle_ == FileReader::kNone) return false;
    // On failure the system's error text is kept in error_, and fail returns false.
    return writeAll(h(handle_), static_cast<const char*>(bytes), length) || fail(lastError());
}

bool FileReplacement::copyFrom(const FileReader& source, int64_t offset, int64_t length) {
    // Appends length bytes of source, starting at offset, in rounds of at most 1 MiB; a 2.5 MiB
    // range takes rounds of 1, 1 and 0.5 MiB. A zero length copies nothing and succeeds.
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

bool FileReplacement::unchangedSinceLoad() {
    // True when no stamp was given. Otherwise the target's current stamp must equal the loaded
    // one; a mismatch, including a vanished file, records the reason.
    return !checkLoaded_ || fileStamp(target_.c_str()) == loaded_ || fail("the file changed since it was loaded");
}

// Writing over the existing file keeps it the same file, so its other names see the new content. Its
// whole new size is taken first and its old bytes kept meanwhile: a write that fails puts them back.
bool FileReplacement::overwriteInPlace() {
    // Read sharing only keeps other writers out from the stamp check until the handle closes.
    HANDLE out = CreateFileW(win32::widePath(target_).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return fail(lastError());
    if (checkLoaded_ && stampOf(out) != loaded_) {
        CloseHandle(out);
        return fail("the file changed since it was loaded");
    }
    HANDLE in = CreateFileW(win32::widePath(temporary_).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER oldSize = {}, newSize = {};
    if (in == INVALID_HANDLE_VALUE || !GetFileSizeEx(out, &oldSize) || !GetFileSizeEx(in, &newSize)) {
        const std::string why = lastError();
        if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
        CloseHandle(out);
        return fail(why);
    }
    // The old bytes are held in memory in full. If they cannot be allocated or read, nothing in
    // the target has been touched yet.
    std::vector<char> old;
    bool ok = true;
    try {
        old.resize(size_t(oldSize.QuadPart));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok || !readAt(out, 0, old.data(), old.size())) {
        CloseHandle(in);
        CloseHandle(out);
        return fail("its old content cannot be kept while it is overwritten");
    }
    // Setting the end of a file takes its space on the disk.
    if (newSize.QuadPart > oldSize.QuadPart && !setSize(out, newSize.QuadPart)) {
        const std::string why = lastError();
        // intact_ records whether the old size came back; commit reads it to decide whether to
        // keep the temporary file.
        intact_ = setSize(out, oldSize.QuadPart);
        CloseHandle(in);
        CloseHandle(out);
        return fail(why + (intact_ ? "" : "; its size could not be put back"));
    }
    // Chunks are buffer.size() - 1 bytes, at most 1 MiB. The extra byte keeps the buffer non-empty
    // when the new size is zero.
    std::vector<char> buffer(size_t(std::min<int64_t>(newSize.QuadPart, 1 << 20)) + 1);
    LARGE_INTEGER start = {};
    ok = SetFilePointerEx(out, start, nullptr, FILE_BEGIN) != FALSE;
    for (int64_t at = 0; ok && at < newSize.QuadPart;) {
        const size_t chunk = size_t(std::min<int64_t>(newSize.QuadPart - at, int64_t(buffer.size() - 1)));
        ok = readAt(in, at, buffer.data(), chunk) && writeAll(out, buffer.data(), chunk);
        at += int64_t(chunk);
    }
    // The final setSize trims the file when the new content is shorter than the old one. The flush
    // must succeed before the overwrite counts as done.
    ok = ok && setSize(out, newSize.QuadPart) && FlushFileBuffers(out);
    const std::string why = ok ? std::string() : lastError();
    if (!ok)
        intact_ = writeAllAt(out, old.data(), old.size()) && setSize(out, oldSize.QuadPart) && FlushFileBuffers(out);
    CloseHandle(in);
    CloseHandle(out);
    if (ok) return true;
    return fail(why + (intact_ ? "" : "; its old content could not be put back"));
}

bool FileReplacement::commit() {
    // No open temporary file means nothing to commit: open failed or was never called, or commit
    // already ran.
    if (handle_ == FileReader::kNone) return false;
    const bool flushed = FlushFileBuffers(h(handle_)) != FALSE;
    CloseHandle(h(handle_));
    // The handle must be closed before the temporary file can be renamed or copied, so it closes
    // even when the flush fails. temporary_ stays set, so abandon still deletes the file.
    handle_ = FileReader::kNone;
    if (!flushed) return fail(lastError());
    // The hook runs before the final changed-since-load check, so a change it makes to the target
    // is caught by that check.
    if (beforeReplace) beforeReplace();
    if (!unchangedSinceLoad()) return false;
    // A hard-linked target gets the temporary file's content copied over it rather than renamed
    // onto it.
    if (inPlace_) {
        const bool ok = overwriteInPlace();
        if (ok) {
            DeleteFileW(win32::widePath(temporary_).c_str());
        } else if (!intact_) {
            // The target is damaged: the whole new content stays in the temporary file.
            error_ += "; the new content is kept in " + temporary_;
        } else {
            return false;  // the target is as it was; the temporary file goes
        }
        temporary_.clear();
        return ok;
    }
    // ReplaceFile keeps the target's attributes, security, creation time and named streams.
    const bool replaced = targetExists_
                              ? ReplaceFileW(win32::widePath(target_).c_str(), win32::widePath(temporary_).c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != FALSE
                              : MoveFileExW(win32::widePath(temporary_).c_str(), win32::widePath(target_).c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    // On failure temporary_ stays set, so abandon or the destructor deletes the file.
    if (!replaced) return fail(lastError());
    temporary_.clear();
    // ReplaceFile keeps them on Windows; not every implementation of it does, so they are set again.
    if (targetExists_) SetFileAttributesW(win32::widePath(target_).c_str(), attributes_);
    return true;
}

void FileReplacement::abandon() {
    // Closes any handle, deletes any temporary file and clears both, so a second call does
    // nothing.
    if (handle_ != FileReader::kNone) CloseHandle(h(handle_));
    handle_ = FileReader::kNone;
    if (!temporary_.empty()) DeleteFileW(win32::widePath(temporary_).c_str());
    temporary_.clear();
}

}  // namespace rbr::platform
