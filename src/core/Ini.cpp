/*
 * Reads and writes ini values through the platform's profile-string calls, turning each file name
 * into a full path first. Key and section lists come back as zero-separated names and are split
 * here; listAllSections retries with doubling buffers until the whole list fits. Numbers go
 * through streams in the classic locale, so the file format does not depend on the process locale.
 * IniEntry and its typed subclasses read and write through these free functions.
 */
#include "core/Ini.h"

#include <boost/algorithm/string/predicate.hpp>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale>
#include <memory>
#include <new>
#include <sstream>

#include "core/FilePath.h"
#include "core/Settings.h"
#include "platform/Files.h"
#include "platform/Profile.h"

namespace rbr::ini {

namespace {

// A zero-separated list of names ends at the first empty name.
std::vector<std::string> splitNameList(const char* buffer, size_t count) {
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos < count) {
        const char* start = buffer + pos;
        size_t length = 0;
        while (pos + length < count && start[length] != '\0') ++length;
        // Two zeros in a row end the list: "a\0b\0\0" gives {"a", "b"}. A last name cut off
        // without its zero is still kept.
        if (length == 0) break;
        names.emplace_back(start, length);
        pos += length + 1;
    }
    return names;
}

std::vector<std::string> readNameList(const std::string& file, const char* section) {
    // Left uninitialised: only the first count bytes are read, and zeroing 1 MiB per call dominated
    // the reading of definition sets.
    std::unique_ptr<char[]> buffer(new char[kListBufferSize]);
    const std::string path = fullPath(file);
    // A null key asks for names rather than one value. One byte is held back and count is clamped
    // to it, so a cut list is never read past the buffer.
    const uint32_t count = platform::getProfileString(section, nullptr, "", buffer.get(),
                                                      static_cast<uint32_t>(kListBufferSize - 1), path.c_str());
    return splitNameList(buffer.get(), std::min<size_t>(count, kListBufferSize - 1));
}

std::istringstream classicInput(const std::string& text) {
    std::istringstream in(text);
    // The classic locale keeps '.' as the decimal point and adds no digit grouping.
    in.imbue(std::locale::classic());
    return in;
}

std::ostringstream classicOutput() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

// Reads up to n floats; stops at the first that does not parse and leaves the rest as they are.
void parseFloats(const std::string& text, float* values, size_t n) {
    auto in = classicInput(text);
    for (size_t i = 0; i < n; ++i) {
        float v = 0;
        if (!(in >> v)) return;
        values[i] = v;
    }
}

std::string formatFloats(const float* values, size_t n) {
    auto out = classicOutput();
    for (size_t i = 0; i < n; ++i) {
        if (i) out << ' ';
        out << values[i];
    }
    return out.str();
}

}  // namespace

std::string fullPath(const std::string& name) {
    if (name.empty()) return {};
    std::string absolute = platform::absolutePath(name.c_str());
    if (!absolute.empty()) return absolute;
    // The host folder is tried only for a missing file; an existing relative name is returned as
    // given.
    if (platform::fileAccess(name.c_str()) == platform::Access::Missing)
        return FilePath::join(hostFolder(), FilePath(name).name);
    return name;
}

std::string readText(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& defaultText) {
    char buffer[kValueBufferSize];
    buffer[0] = '\0';
    const std::string path = fullPath(file);
    const uint32_t count = platform::getProfileString(section.c_str(), key.c_str(), defaultText.c_str(), buffer,
                                                      static_cast<uint32_t>(kValueBufferSize), path.c_str());
    // A count of 0 gives an empty string. Otherwise the count is clamped, so the terminator slot
    // is never copied.
    if (count == 0) return {};
    return std::string(buffer, std::min<size_t>(count, kValueBufferSize - 1));
}

bool writeText(const std::string& file, const std::string& section, const std::string& key,
               const std::string& text) {
    const std::string path = fullPath(file);
    return platform::writeProfileString(section.c_str(), key.c_str(), text.c_str(), path.c_str());
}

bool writeTexts(const std::string& file, const std::vector<Write>& writes) {
    const std::string path = fullPath(file);
    return platform::writeProfileStrings(writes, path.c_str());
}

bool fileExists(const std::string& file) {
    const std::string path = fullPath(file);
    return platform::fileAccess(path.c_str()) != platform::Access::Missing;
}

std::vector<std::string> listKeys(const std::string& file, const std::string& section) {
    return readNameList(file, section.c_str());
}

std::vector<std::string> listSections(const std::string& file) { return readNameList(file, nullptr); }

std::optional<std::vector<std::string>> listAllSections(const std::string& file, uint32_t largestBuffer) {
    const std::string path = fullPath(file);
    // 32-bit sizes on every build: a doubled size_t of a 32-bit build would wrap to 0 and loop for ever.
    for (uint32_t size = uint32_t(kListBufferSize);; size *= 2) {
        if (size > largestBuffer) return std::nullopt;
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
        if (!buffer) return std::nullopt;
        const uint32_t count = platform::getProfileString(nullptr, nullptr, "", buffer.get(), size, path.c_str());
        // A count within two bytes of the size is taken as a cut list. With 1 MiB, a count of
        // 1048574 fails 1048576 < 1048576, so the call is retried at 2 MiB.
        if (count + 2 < size) return splitNameList(buffer.get(), count);
        // This check comes before the doubling, so size never wraps past 2^31 to 0.
        if (size > UINT32_MAX / 2) return std::nullopt;  // cut short, and no larger size to ask for
    }
}

std::string formatBool(bool value) { return value ? "1" : "0"; }

bool parseBool(const std::string& text) {
    if (boost::iequals(text, "true")) return true;
    if (boost::iequals(text, "false")) return false;
    // Any other text is true only when its leading number is 1, so "2" and "yes" are false.
    return parseInt(text) == 1;
}

std::string formatInt(int value) { return std::to_string(value); }

int parseInt(const std::string& text) {
    // strtol instead of atoi: the same leading-number rules without undefined behaviour on overflow.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // This matters where long is wider than int: "3000000000" gives INT_MAX.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string formatFloat(float value) { return formatFloats(&value, 1); }

float parseFloat(const std::string& text) {
    float value = 0;
    parseFloats(text, &value, 1);
    return value;
}

std::string formatFloatList(const std::vector<float>& values) { return formatFloats(values.data(), values.size()); }

std::vector<float> parseFloatList(const std::string& text) {
    std::vector<float> values;
    auto in = classicInput(text);
    float v = 0;
    while (in >> v) values.push_back(v);
    return values;
}

std::string formatVector3(const Vector3& value) {
    const float v[3] = {value.x, value.y, value.z};
    return formatFloats(v, 3);
}

Vector3 parseVector3(const std::string& text) {
    float v[3] = {0, 0, 0};
    parseFloats(text, v, 3);
    return {v[0], v[1], v[2]};
}

std::string formatRect(const Rect& value) {
    const float v[4] = {value.x, value.y, value.width, value.height};
    return formatFloats(v, 4);
}

Rect parseRect(const std::string& text) {
    float v[4] = {0, 0, 0, 0};
    parseFloats(text, v, 4);
    return {v[0], v[1], v[2], v[3]};
}

bool IniEntry::hasKey() const {
    // A missing file answers false without listing any keys.
    if (!fileExists(file_)) return false;
    for (const auto& name : listKeys(file_, section()))
        if (boost::iequals(name, key_)) return true;
    return false;
}

}  // namespace rbr::ini
