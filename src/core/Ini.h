#pragma once
// Ini files through the private-profile functions. Nothing is cached: every read goes to the file
// and every write straight into it. No primitive throws; failures give defaults or false.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace rbr::ini {

inline constexpr size_t kValueBufferSize = 4096;        // values longer than 4095 characters are cut
inline constexpr size_t kListBufferSize = 1024 * 1024;  // key and section lists
// The largest buffer a whole list is read into: the profile functions take a 32-bit size.
inline constexpr uint32_t kLargestListBuffer = uint32_t(1) << 31;

// The absolute form of name against the current folder; empty in, empty out. When no absolute form
// can be built and the file is missing: the host executable's folder and the last component of name.
std::string fullPath(const std::string& name);

std::string readText(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& defaultText);
bool writeText(const std::string& file, const std::string& section, const std::string& key,
               const std::string& text);
// What writeText gives for each (section, key, text) in order, with the file written once.
using Write = platform::ProfileWrite;
bool writeTexts(const std::string& file, const std::vector<Write>& writes);
// False only when the system says the file does not exist.
bool fileExists(const std::string& file);
std::vector<std::string> listKeys(const std::string& file, const std::string& section);
std::vector<std::string> listSections(const std::string& file);
// Every section name, however long the list: the buffer doubles from kListBufferSize up to
// `largestBuffer` bytes. None when the list does not fit that or memory runs out.
std::optional<std::vector<std::string>> listAllSections(const std::string& file,
                                                        uint32_t largestBuffer = kLargestListBuffer);

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// Text forms of the value types, shared with other files in the same format.
std::string formatBool(bool value);
bool parseBool(const std::string& text);  // "true"/"false" in any case, else leading number == 1
std::string formatInt(int value);
int parseInt(const std::string& text);  // atoi rules, clamped to the int range
std::string formatFloat(float value);   // classic locale, 6 significant digits
float parseFloat(const std::string& text);  // 0 when empty or unparsable
std::string formatFloatList(const std::vector<float>& values);
std::vector<float> parseFloatList(const std::string& text);  // stops at the first value that does not parse
std::string formatVector3(const Vector3& value);
Vector3 parseVector3(const std::string& text);  // missing components are 0
std::string formatRect(const Rect& value);
Rect parseRect(const std::string& text);

struct StringForm {
    static std::string format(const std::string& v) { return v; }
    static std::string parse(const std::string& t) { return t; }
};
struct BoolForm {
    static std::string format(bool v) { return formatBool(v); }
    static bool parse(const std::string& t) { return parseBool(t); }
};
struct IntForm {
    static std::string format(int v) { return formatInt(v); }
    static int parse(const std::string& t) { return parseInt(t); }
};
struct FloatForm {
    static std::string format(float v) { return formatFloat(v); }
    static float parse(const std::string& t) { return parseFloat(t); }
};
struct FloatListForm {
    static std::string format(const std::vector<float>& v) { return formatFloatList(v); }
    static std::vector<float> parse(const std::string& t) { return parseFloatList(t); }
};
struct Vector3Form {
    static std::string format(const Vector3& v) { return formatVector3(v); }
    static Vector3 parse(const std::string& t) { return parseVector3(t); }
};
struct RectForm {
    static std::string format(const Rect& v) { return formatRect(v); }
    static Rect parse(const std::string& t) { return parseRect(t); }
};

// One key of one section of one file, with a default of its type.
class IniEntry {
public:
    IniEntry(std::string file, std::string section, std::string key)
        : file_(std::move(file)), section_(std::move(section)), key_(std::move(key)) {}
    virtual ~IniEntry() = default;

    virtual std::string section() const { return section_; }
    const std::string& file() const { return file_; }
    const std::string& key() const { return key_; }

    // Whether the file exists and its section holds the key (names compared ignoring case).
    bool hasKey() const;

protected:
    std::string readRaw(const std::string& defaultText) const {
        return readText(file_, section(), key_, defaultText);
    }
    bool writeRaw(const std::string& text) const { return writeText(file_, section(), key_, text); }

private:
    std::string file_;
    std::string section_;
    std::string key_;
};

template <class T, class Form>
class TypedIniEntry : public IniEntry {
public:
    using Value = T;
    TypedIniEntry(std::string file, std::string section, std::string key, T defaultValue)
        : IniEntry(std::move(file), std::move(section), std::move(key)), default_(std::move(defaultValue)) {}

    // A missing key gives the default; a key with an empty value the type's empty result.
    virtual T read() const { return Form::parse(readRaw(Form::format(default_))); }
    virtual const T& defaultValue() const { return default_; }
    bool write(const T& value) const { return writeRaw(Form::format(value)); }

private:
    T default_;
};

class StringEntry : public TypedIniEntry<std::string, StringForm> {
public:
    using TypedIniEntry::TypedIniEntry;
};
class BoolEntry : public TypedIniEntry<bool, BoolForm> {
public:
    using TypedIniEntry::TypedIniEntry;
};
class IntEntry : public TypedIniEntry<int, IntForm> {
public:
    using TypedIniEntry::TypedIniEntry;
};
class FloatEntry : public TypedIniEntry<float, FloatForm> {
public:
    using TypedIniEntry::TypedIniEntry;
};
class FloatListEntry : public TypedIniEntry<std::vector<float>, FloatListForm> {
public:
    using TypedIniEntry::TypedIniEntry;
};
class Vector3Entry : public TypedIniEntry<Vector3, Vector3Form> {
public:
    using TypedIniEntry::TypedIniEntry;
};
class RectEntry : public TypedIniEntry<Rect, RectForm> {
public:
    using TypedIniEntry::TypedIniEntry;
};

}  // namespace rbr::ini
