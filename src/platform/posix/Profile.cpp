// Private-profile functions for posix, matching what Windows (as wine implements it) does with the
// same file. Parsed files are cached; a cached parse is used only while the file's identity and
// modification state are unchanged, so every read still sees the file as it is now.
#include "platform/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/IniText.h"
#include "platform/posix/PathCase.h"
#include "platform/posix/ProfileWriter.h"

namespace rbr::platform {
namespace {


constexpr size_t npos = std::string::npos;
using initext::kUtf8Bom;
using initext::lowered;
using initext::trim;

struct KeyLine {
    std::string name;
    std::string value;  // trimmed, quotes still on
    bool hasValue;      // the line has a '='
    size_t line;
};

struct Section {
    std::string name;
    size_t header;  // line of "[name]"; npos for the lines before the first section
    size_t end;     // one past the section's last line
    std::vector<KeyLine> keys;
};

struct IniText {
    bool bom = false;
    std::vector<std::string> lines;
    std::vector<Section> sections;  // [0]: the lines before the first header
    std::unordered_map<std::string, size_t> firstSection;  // lower-case name -> index

    const Section* find(const char* name) const {
        auto it = firstSection.find(lowered(trim(name)));
        return it == firstSection.end() ? nullptr : &sections[it->second];
    }
};

const KeyLine* findKey(const Section& section, const char* key) {
    std::string_view wanted = trim(key);
    for (const KeyLine& k : section.keys)
        if (posix::equalsNoCase(k.name, wanted)) return &k;
    return nullptr;
}

IniText parse(std::string_view bytes) {
    IniText ini;
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        ini.bom = true;
        bytes.remove_prefix(kUtf8Bom.size());
    }
    while (!bytes.empty()) {
        size_t end = bytes.find_first_of("\r\n");
        ini.lines.emplace_back(bytes.substr(0, end));
        if (end == npos) break;
        bytes.remove_prefix(end + ((bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1));
    }

    ini.sections.push_back({"", npos, 0, {}});
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        std::string_view text = trim(ini.lines[i]);
        if (text.empty()) continue;
        if (text.front() == '[') {
            size_t close = text.rfind(']');
            if (close != npos && close > 0) {
                ini.sections.back().end = i;
                ini.sections.push_back({std::string(trim(text.substr(1, close - 1))), i, 0, {}});
                continue;
            }
        }
        size_t eq = text.find('=');
        if (eq == npos)
            ini.sections.back().keys.push_back({std::string(text), {}, false, i});
        else
            ini.sections.back().keys.push_back(
                {std::string(trim(text.substr(0, eq))), std::string(trim(text.substr(eq + 1))), true, i});
    }
    ini.sections.back().end = ini.lines.size();
    for (size_t i = 0; i < ini.sections.size(); ++i) ini.firstSection.emplace(lowered(ini.sections[i].name), i);
    return ini;
}

// ---- reading the file, with the cache -------------------------------------------------------------

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

struct CachedFile {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    bool recent;        // modified too close to the read to trust the time stamp alone
    std::string bytes;  // kept to confirm recent parses
    IniText ini;

    bool sameState(const struct stat& st) const {
        return st.st_dev == device && st.st_ino == inode && st.st_size == size && sameTime(st.st_mtim, modified);
    }
};

constexpr size_t kMaxCachedFiles = 256;

std::mutex cacheMutex;
std::unordered_map<std::string, CachedFile> cache;

enum class ReadResult { Ok, Missing, Failed };

ReadResult readAll(const std::string& path, std::string& bytes, struct stat* st) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat local;
    if (!st) st = &local;
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(fd);
        return ReadResult::Failed;
    }
    // Up to the size seen by fstat: a file that grows meanwhile has a new state for the next read.
    bytes.assign(size_t(st->st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return ReadResult::Failed;
        }
        if (got == 0) break;
        done += size_t(got);
    }
    bytes.resize(done);
    close(fd);
    return ReadResult::Ok;
}

// File time stamps move in steps: whole seconds on some file systems (FAT even two), a scheduler
// tick of a few milliseconds on the others. A file read within one step of its last change may
// change again without a visible change of its time stamp, so such a parse is confirmed by
// comparing the bytes until the file is older than that.
bool isRecent(const timespec& modified, const timespec& readAt) {
    const int64_t step = modified.tv_nsec == 0 ? 2000000000 : 20000000;
    const int64_t age = (int64_t(readAt.tv_sec) - int64_t(modified.tv_sec)) * 1000000000 +
                        (int64_t(readAt.tv_nsec) - int64_t(modified.tv_nsec));
    return age <= step;
}

// The parsed file (the cache's entry), or null when the file cannot be read. Call with cacheMutex held.
const IniText* load(const char* file) {
    std::string path = posix::slashes(file);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        path = posix::resolveCase(path.c_str());
        if (stat(path.c_str(), &st) != 0) {
            cache.erase(path);
            return nullptr;
        }
    }

    auto it = cache.find(path);
    if (it != cache.end() && it->second.sameState(st) && !it->second.recent) return &it->second.ini;

    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    CachedFile entry;
    struct stat readState;
    if (readAll(path, entry.bytes, &readState) != ReadResult::Ok) {
        cache.erase(path);
        return nullptr;
    }
    if (it != cache.end() && it->second.recent && it->second.sameState(readState) && it->second.bytes == entry.bytes) {
        CachedFile& known = it->second;
        known.recent = isRecent(known.modified, now);
        if (!known.recent) known.bytes.clear();
        return &known.ini;
    }
    entry.device = readState.st_dev;
    entry.inode = readState.st_ino;
    entry.size = readState.st_size;
    entry.modified = readState.st_mtim;
    entry.recent = isRecent(entry.modified, now);
    entry.ini = parse(entry.bytes);
    if (!entry.recent) entry.bytes.clear();
    if (cache.size() >= kMaxCachedFiles && cache.find(path) == cache.end()) cache.clear();
    CachedFile& stored = cache[path] = std::move(entry);
    return &stored.ini;
}

// ---- copying into the caller's buffer --------------------------------------------------------------

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

uint32_t copyValue(std::string_view value, char* buffer, uint32_t size) {
    value = unquoted(value);
    size_t n = std::min<size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return uint32_t(n);
}

uint32_t copyDefault(const char* defaultText, char* buffer, uint32_t size) {
    std::string_view text = defaultText ? defaultText : "";
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return copyValue(text, buffer, size);
}

// Zero-terminated names and a closing zero. A list that does not fit with a byte to spare is cut
// inside the name that does not fit and closed with two zeros, giving size - 2 (so a list that
// fills the buffer exactly also reads as cut, as on Windows). Needs size >= 2.
class ListWriter {
public:
    ListWriter(char* buffer, uint32_t size) : buffer_(buffer), size_(size) {}

    bool add(std::string_view name) {
        if (full_) return false;
        if (pos_ + name.size() + 1 <= size_t(size_) - 2) {
            std::memcpy(buffer_ + pos_, name.data(), name.size());
            pos_ += name.size();
            buffer_[pos_++] = '\0';
            return true;
        }
        size_t n = size_ - 2 - pos_;
        std::memcpy(buffer_ + pos_, name.data(), n);
        buffer_[pos_ + n] = '\0';
        buffer_[size_ - 1] = '\0';
        full_ = true;
        return false;
    }

    uint32_t finish() {
        if (full_) return size_ - 2;
        buffer_[pos_] = '\0';
        buffer_[pos_ + 1] = '\0';
        return uint32_t(pos_);
    }

private:
    char* buffer_;
    uint32_t size_;
    size_t pos_ = 0;  // never beyond size - 2
    bool full_ = false;
};

uint32_t listSections(const IniText* ini, char* buffer, uint32_t size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    ListWriter list(buffer, size);
    if (ini)
        for (size_t i = 1; i < ini->sections.size(); ++i)
            if (!list.add(ini->sections[i].name)) break;
    return list.finish();
}

uint32_t listKeys(const Section* section, const char* defaultText, char* buffer, uint32_t size) {
    uint32_t count = 0;
    buffer[0] = '\0';
    if (section && size >= 2) {
        ListWriter list(buffer, size);
        for (const KeyLine& k : section->keys) {
            if (!k.hasValue || (!k.name.empty() && k.name[0] == ';')) continue;
            if (!list.add(k.name)) break;
        }
        count = list.finish();
    }
    // Windows gives the default for a list that came out empty, even one cut to nothing.
    if (buffer[0] == '\0') return copyDefault(defaultText, buffer, size);
    return count;
}

// ---- writing -----------------------------------------------------------------------------------------

bool writeAll(const std::string& path, const std::string& bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            close(fd);
            return false;
        }
        done += size_t(put);
    }
    return close(fd) == 0;
}

bool updateFile(const std::vector<posix::ProfileEdit>& edits, const char* file) {
    std::string path = posix::resolveCase(file);
    std::string bytes;
    if (readAll(path, bytes, nullptr) == ReadResult::Failed) return false;
    const std::string out = posix::editProfileText(bytes, edits);
    cache.erase(path);
    cache.erase(posix::slashes(file));
    return writeAll(path, out);
}

}  // namespace

uint32_t getProfileString(const char* section, const char* key, const char* defaultText, char* buffer,
                          uint32_t size, const char* file) {
    if (!buffer || size == 0) return 0;
    try {
        std::lock_guard<std::mutex> lock(cacheMutex);
        const IniText* ini = file ? load(file) : nullptr;
        if (!section) return listSections(ini, buffer, size);
        const Section* found = ini ? ini->find(section) : nullptr;
        if (!key) return listKeys(found, defaultText, buffer, size);
        const KeyLine* k = found ? findKey(*found, key) : nullptr;
        if (k && k->hasValue) return copyValue(k->value, buffer, size);
        return copyDefault(defaultText, buffer, size);
    } catch (...) {  // out of memory: behave like a file that cannot be read
        return copyDefault(defaultText, buffer, size);
    }
}

bool writeProfileString(const char* section, const char* key, const char* text, const char* file) {
    if (!section || !file) return false;
    try {
        std::lock_guard<std::mutex> lock(cacheMutex);
        return updateFile({{section, key, text}}, file);
    } catch (...) {
        return false;
    }
}

}  // namespace rbr::platform

namespace rbr::platform {

bool writeProfileStrings(const std::vector<ProfileWrite>& writes, const char* file) {
    if (!file) return false;
    try {
        std::vector<posix::ProfileEdit> edits;
        edits.reserve(writes.size());
        for (const ProfileWrite& w : writes) edits.push_back({w.section.c_str(), w.key.c_str(), w.text.c_str()});
        std::lock_guard<std::mutex> lock(cacheMutex);
        return updateFile(edits, file);
    } catch (...) {
        return false;
    }
}

}  // namespace rbr::platform
