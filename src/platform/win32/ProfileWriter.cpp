// Many private-profile writes in one pass. Each WritePrivateProfileStringA rewrites the whole file,
// so a BTB export of n notes would cost n whole-file writes. This edits the file as the system's
// profile writer does and writes it once: lines trimmed, blank lines dropped, a new key at the end of
// its section, a new section at the end of the file, CRLF endings. A file this reading does not model
// (a byte-order mark, NUL bytes, odd section headers) takes the per-key writes instead.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Files.h"
#include "platform/IniText.h"
#include "platform/Profile.h"
#include "platform/win32/WideText.h"

namespace rbr::platform {
namespace {

using initext::lowered;
using initext::trim;

struct Key {
    std::string name;
    std::string value;
    bool hasValue;
};

struct Section {
    std::string name;  // empty: the keys before the first header
    std::vector<Key> keys;
    std::unordered_map<std::string, size_t> byName;
};

class Document {
public:
    // False for a file whose form is not modelled here.
    bool parse(std::string_view bytes) {
        if (bytes.find('\0') != std::string_view::npos) return false;
        if (bytes.size() >= 2 && (uint8_t(bytes[0]) >= 0xEF)) return false;  // a byte-order mark
        sections_.push_back({});
        byName_.emplace("", 0);
        while (!bytes.empty()) {
            const size_t end = bytes.find_first_of("\r\n");
            const std::string_view line = trim(bytes.substr(0, end));
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
            if (line.empty()) continue;
            if (line.front() == '[') {
                if (line.back() != ']' || line.find(']') != line.size() - 1) return false;
                const std::string_view name = line.substr(1, line.size() - 2);
                if (name.empty() || trim(name) != name) return false;
                sections_.push_back({std::string(name), {}, {}});
                byName_.emplace(lowered(name), sections_.size() - 1);
                continue;
            }
            const size_t eq = line.find('=');
            if (eq == std::string_view::npos)
                add(sections_.back(), std::string(line), {}, false);
            else
                add(sections_.back(), std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1))), true);
        }
        return true;
    }

    void set(const ProfileWrite& w) {
        const std::string sectionName(trim(w.section));
        auto found = byName_.find(lowered(sectionName));
        if (found == byName_.end()) {
            sections_.push_back({sectionName, {}, {}});
            found = byName_.emplace(lowered(sectionName), sections_.size() - 1).first;
        }
        Section& section = sections_[found->second];
        const std::string keyName(trim(w.key));
        auto key = section.byName.find(lowered(keyName));
        if (key != section.byName.end()) {
            section.keys[key->second].value = w.text;
            section.keys[key->second].hasValue = true;
        } else {
            add(section, keyName, w.text, true);
        }
    }

    std::string text() const {
        std::string out;
        for (const Section& s : sections_) {
            if (!s.name.empty()) out += "[" + s.name + "]\r\n";
            for (const Key& k : s.keys) {
                out += k.name;
                if (k.hasValue) out += "=" + k.value;
                out += "\r\n";
            }
        }
        return out;
    }

private:
    static void add(Section& section, std::string name, std::string value, bool hasValue) {
        section.byName.emplace(lowered(name), section.keys.size());
        section.keys.push_back({std::move(name), std::move(value), hasValue});
    }

    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> byName_;
};

bool readWhole(const std::string& path, std::string& bytes, bool& exists) {
    exists = false;
    HANDLE file = CreateFileW(win32::widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND;
    }
    exists = true;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 30);
    if (ok) {
        bytes.assign(size_t(size.QuadPart), '\0');
        DWORD got = 0;
        ok = bytes.empty() || (ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr) && got == bytes.size());
    }
    CloseHandle(file);
    return ok;
}

bool writeWhole(const std::string& path, const std::string& bytes) {
    // Opened as the profile writer opens it, so that a read-only file fails the same way.
    HANDLE file = CreateFileW(win32::widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size());
    return CloseHandle(file) && ok;
}

}  // namespace

bool writeProfileStrings(const std::vector<ProfileWrite>& writes, const char* file) {
    if (!file) return false;
    const std::string path = file;
    std::string bytes;
    bool exists = false;
    Document document;
    if (readWhole(path, bytes, exists) && document.parse(bytes)) {
        for (const ProfileWrite& w : writes) document.set(w);
        // Let the system's profile cache see the new file.
        const bool ok = writeWhole(path, document.text());
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, win32::widePath(path).c_str());
        return ok;
    }
    for (const ProfileWrite& w : writes)
        if (!writeProfileString(w.section.c_str(), w.key.c_str(), w.text.c_str(), file)) return false;
    return true;
}

}  // namespace rbr::platform
