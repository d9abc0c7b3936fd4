/*
 * Parses host profiles, INI-like text with the sections [identity], [values], [functions],
 * [patches] and [startup], into HostProfile records. parseHostProfile reads line by line, drops
 * ';' comments, tracks the current section and hands each key = value to a Parser method. That
 * method fills the profile and reports any failure as text; the first failure ends the parse with
 * the file and line number. After the last line the identity is checked for completeness.
 * readHostProfiles parses every .ini file of a folder in name order and keeps the good profiles
 * and the errors apart.
 */
#include "core/host/HostProfile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/DirList.h"
#include "platform/Files.h"

namespace rbr {

namespace {

// Indexed by HostValue, so the order must be the enum's; the static_assert below checks only the
// count. The same holds for the three tables that follow.
const char* const kValueNames[] = {
    "gameMode", "currentStage", "stagePaceNotes", "calloutSuspended", "stageLength", "stageReferenceDistance",
    "stageNumber", "trackVariant", "calloutLeadTime", "carRawPosition", "carMotion", "carState",
    "canRepositionCar", "wrongWayFloat", "wrongWayInt", "displayOptions", "playerCar", "currentCamera",
    "currentCarIndex", "interiorCameras", "hideExterior", "carViewMode", "miniDashFloat", "fullDashFloat",
    "miniDashInt", "fullDashInt", "replayStepCounter", "replayPlayer", "replayState", "replayMotion",
    "replayStageLoadWord", "recordedFrames", "recordedFrameCount",
    "stageClock", "splitTimes", "graphicsDevice", "mainWindow", "coDriverBank",
    "positionList", "gameModeList", "cameraList", "cameraSwitchList", "damageList", "replaySoundList"};
static_assert(std::size(kValueNames) == size_t(HostValue::Count), "one name per host value");

const char* const kFunctionNames[] = {
    "listenerInit", "addListener", "addListenerForMode", "unlinkListener", "alloc", "free", "stageLocation",
    "carSpeed", "playSample", "pauseSounds", "stopCoDriverSounds", "placeCar", "replayStep", "replayRestart",
    "replaySeekEnd", "drawHud", "textLookup", "bankSample", "releaseBank", "detachReplaySound",
    "damageContainerInit", "damageContainerDestroy", "tyreObjectInit", "wheelObjectInit", "buildCameraRecord"};
static_assert(std::size(kFunctionNames) == size_t(HostFunction::Count), "one name per host function");

const char* const kPatchNames[] = {"frameDrawCall", "exeCounterImport", "exeTickImport", "dllCounterImport",
                                   "dllTickImport", "constantSite", "codeSite"};
static_assert(std::size(kPatchNames) == size_t(HostPatchSite::Count), "one name per patch site");

const char* const kStartupNames[] = {
    "onexitBegin", "onexitEnd", "initterm", "ctorsBegin", "ctorsEnd", "mutexHandle", "allocate",
    "gameStateConstruct", "gameStateSlot", "startWithGameState", "start", "settingsObjectConstruct",
    "settingsObjectSetting", "settingsObjectSlot"};
static_assert(std::size(kStartupNames) == size_t(HostStartup::Count), "one name per start-up entry");

// Exact, case-sensitive match; -1 when the key is not in the table.
template <size_t N>
int indexOf(const char* const (&names)[N], const std::string& key) {
    for (size_t i = 0; i < N; ++i)
        if (key == names[i]) return int(i);
    return -1;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Splits at any run of whitespace; join later puts single spaces back, so "exe+0x10   ->  +0x4"
// comes back as "exe+0x10 -> +0x4".
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Accepts unsigned decimal or 0x-prefixed hex, at most 16 digits, so the value always fits 64
// bits. "0x4a1c30" gives 4856880. "0x" alone, signs, spaces and an empty string are refused.
bool number(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    const bool isHex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    const size_t from = isHex ? 2 : 0;
    if (from == s.size() || s.size() - from > 16) return false;
    for (size_t i = from; i < s.size(); ++i)
        if (!(isHex ? std::isxdigit(static_cast<unsigned char>(s[i])) : std::isdigit(static_cast<unsigned char>(s[i]))))
            return false;
    out = std::strtoull(s.c_str() + from, nullptr, isHex ? 16 : 10);
    return true;
}

// Module names match in any case, so "EXE" finds "exe".
bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string bitsText(unsigned addressBits) { return std::to_string(addressBits) + "-bit"; }

// Fills one profile. path may append new module names to profile_.modules, so later paths in the
// same file reuse their index.
class Parser {
public:
    Parser(HostProfile& p, unsigned addressBits) : profile_(p), addressBits_(addressBits) {}

    // "module+offset -> +hop -> -hop"; the text between is free of other words.
    bool path(const std::string& text, HostPath& out, std::string& error) {
        out = HostPath{};
        std::string rest = text;
        std::vector<std::string> parts;
        // Cuts at every "->": "exe+0x10 -> +0x4 -> -0x8" gives the parts "exe+0x10", "+0x4" and
        // "-0x8".
        for (size_t at; (at = rest.find("->")) != std::string::npos; rest = rest.substr(at + 2))
            parts.push_back(trim(rest.substr(0, at)));
        parts.push_back(trim(rest));
        const std::string& head = parts[0];
        // The last '+' divides module from offset. A '+' at position 0 means there is no module
        // name.
        const size_t plus = head.rfind('+');
        uint64_t offset = 0;
        if (plus == std::string::npos || plus == 0 || !number(trim(head.substr(plus + 1)), offset)) {
            error = "a location is written MODULE+OFFSET, e.g. exe+0x4a1c30, not \"" + head + "\"";
            return false;
        }
        if (!fitsHostAddress(offset, addressBits_)) {
            error = "the offset of \"" + head + "\" does not fit the plug-in's " + bitsText(addressBits_) + " addresses";
            return false;
        }
        const std::string module = trim(head.substr(0, plus));
        int index = -1;
        for (size_t i = 0; i < profile_.modules.size(); ++i)
            if (equalsNoCase(profile_.modules[i], module)) index = int(i);
        // A name not yet listed is refused unless it has a dot, as a DLL file name does. It is
        // then appended, up to eight modules in all, and its index fits the path's int8_t.
        if (index < 0) {
            if (module.find('.') == std::string::npos || profile_.modules.size() >= 8) {
                error = "unknown module \"" + module + "\" (exe, or a DLL's file name)";
                return false;
            }
            profile_.modules.push_back(module);
            index = int(profile_.modules.size() - 1);
        }
        out.module = int8_t(index);
        out.offset = static_cast<uintptr_t>(offset);
        if (parts.size() - 1 > size_t(HostPath::kMaxHops)) {
            error = "more than 4 pointers on one path";
            return false;
        }
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string& hop = parts[i];
            uint64_t v = 0;
            // Each step needs an explicit sign and a number, as in "+0x10" or "-4".
            if (hop.size() < 2 || (hop[0] != '+' && hop[0] != '-') || !number(hop.substr(1), v)) {
                error = "a pointer step is written -> +OFFSET or -> -OFFSET, not \"" + hop + "\"";
                return false;
            }
            if (!fitsHostStep(v, hop[0] == '-', addressBits_)) {
                error = "the pointer step \"" + hop + "\" does not fit the plug-in's " + bitsText(addressBits_) +
                        " addresses (a step is signed)";
                return false;
            }
            // Negated as an unsigned number: the most negative step has no positive counterpart.
            const uintptr_t step = static_cast<uintptr_t>(v);
            // A negative step is stored in two's complement. With 32-bit addresses, "-0x4" becomes
            // 0xfffffffc, which reads as -4 as intptr_t. The range check above allows
            // "-0x80000000" but at most "+0x7fffffff".
            out.hop[out.hops++] = static_cast<intptr_t>(hop[0] == '-' ? uintptr_t(0) - step : step);
        }
        return true;
    }

    bool identity(const std::string& key, const std::string& value, std::string& error) {
        HostIdentity& id = profile_.identity;
        uint64_t v = 0;
        // The name goes to the profile itself; every other key fills profile_.identity.
        if (key == "name") {
            profile_.name = value;
        } else if (key == "format") {
            if (value == "elf") id.format = HostIdentity::Format::Elf;
            else if (value == "pe") id.format = HostIdentity::Format::Pe;
            else return fail(error, "format is elf or pe");
        } else if (key == "buildId") {
            // Both hex fields accept lower-case digits only, so "ABCD" is refused rather than
            // changed.
            if (value.empty() || value.find_first_not_of("0123456789abcdef") != std::string::npos)
                return fail(error, "buildId is lower-case hex");
            id.buildId = value;
        } else if (key == "firstPage") {
            if (value.size() != 16 || value.find_first_not_of("0123456789abcdef") != std::string::npos)
                return fail(error, "firstPage is 16 lower-case hex digits");
            id.firstPage = value;
        } else if (key == "fileSize" || key == "timeStamp" || key == "imageSize") {
            if (!number(value, v)) return fail(error, key + " is a number");
            // fileSize takes the full 64 bits; timeStamp and imageSize must fit 32.
            if (key == "fileSize") id.fileSize = v;
            else if (v > 0xffffffffu) return fail(error, key + " is a 32-bit number");
            else (key == "timeStamp" ? id.timeStamp : id.imageSize) = static_cast<uint32_t>(v);
        } else {
            return fail(error, "unknown identity key \"" + key + "\"");
        }
        return true;
    }

    // The value is "PATH convention [OBJECT PATH]". The first word that names a convention ends
    // the function's path, and any words after it form the object path, allowed only with
    // thiscall. Example: "exe+0x1234 thiscall exe+0x5678 -> +0x8".
    bool function(HostFunctionEntry& f, const std::string& value, std::string& error) {
        static const char* const conventions[] = {"cdecl", "stdcall", "thiscall", "fastcall"};
        const std::vector<std::string> w = words(value);
        size_t at = 0;
        int convention = -1;
        for (; at < w.size(); ++at)
            if ((convention = indexOf(conventions, w[at])) >= 0) break;
        if (convention < 0) return fail(error, "a function ends with its calling convention (cdecl, stdcall, thiscall, fastcall)");
        if (!path(join(w, 0, at), f.path, error)) return false;
        // The cast relies on CallingConvention listing cdecl, stdcall, thiscall and fastcall in
        // the order of `conventions`.
        f.convention = static_cast<CallingConvention>(convention);
        if (at + 1 < w.size()) {
            if (f.convention != CallingConvention::Thiscall) return fail(error, "only thiscall takes an object");
            if (!path(join(w, at + 1, w.size()), f.object, error)) return false;
        }
        return true;
    }

    // The value is "PATH bytes XX XX ..." or "PATH pointer PATH". A keyword with nothing after it
    // is refused.
    bool patch(HostPatchEntry& p, const std::string& value, std::string& error) {
        const std::vector<std::string> w = words(value);
        size_t at = 0;
        while (at < w.size() && w[at] != "bytes" && w[at] != "pointer") ++at;
        if (at == w.size() || at + 1 == w.size())
            return fail(error, "a patch site is PATH bytes XX XX ... or PATH pointer PATH");
        if (!path(join(w, 0, at), p.path, error)) return false;
        if (w[at] == "pointer") return path(join(w, at + 1, w.size()), p.pointsTo, error);
        for (size_t i = at + 1; i < w.size(); ++i) {
            uint64_t b = 0;
            if (w[i] == "??") p.bytes.push_back(-1);
            else if (w[i].size() == 2 && number("0x" + w[i], b)) p.bytes.push_back(int16_t(b));
            else return fail(error, "expected bytes are two hex digits or ??, not \"" + w[i] + "\"");
        }
        return true;
    }

    bool startup(HostStartup entry, const std::string& value, std::string& error) {
        uint64_t v = 0;
        if (!number(value, v)) return fail(error, "a start-up entry is an offset from the executable");
        if (!fitsHostAddress(v, addressBits_))
            return fail(error, "the start-up entry " + value + " does not fit the plug-in's " + bitsText(addressBits_) +
                                   " addresses");
        // The offset is from the executable alone. Any accepted entry marks the profile as having
        // start-up data.
        profile_.startup[int(entry)] = static_cast<uintptr_t>(v);
        profile_.hasStartup = true;
        return true;
    }

private:
    // Sets the message and returns false, so callers can fail in one return statement.
    static bool fail(std::string& error, const std::string& text) {
        error = text;
        return false;
    }
    // Rebuilds a word range with single spaces; an empty range gives "", which path then refuses.
    static std::string join(const std::vector<std::string>& w, size_t from, size_t to) {
        std::string s;
        for (size_t i = from; i < to; ++i) s += (s.empty() ? "" : " ") + w[i];
        return s;
    }
    HostProfile& profile_;
    unsigned addressBits_;
};

}  // namespace

bool fitsHostAddress(uint64_t offset, unsigned addressBits) {
    // The guard keeps the shift below 64, where it would be undefined. With 32 bits, 0x100000000
    // >> 32 is 1, so it is refused.
    return addressBits >= 64 || offset >> addressBits == 0;
}

bool fitsHostStep(uint64_t size, bool negative, unsigned addressBits) {
    // With 32 bits, largest is 0x80000000: a negative step may reach it, a positive one only
    // 0x7fffffff.
    const uint64_t largest = uint64_t(1) << (addressBits - 1);  // of a negative step; one less when positive
    return negative ? size <= largest : size < largest;
}

const char* hostValueName(HostValue v) { return kValueNames[int(v)]; }
const char* hostFunctionName(HostFunction f) { return kFunctionNames[int(f)]; }
const char* hostPatchSiteName(HostPatchSite s) { return kPatchNames[int(s)]; }
const char* hostStartupName(HostStartup s) { return kStartupNames[int(s)]; }

std::optional<HostProfile> parseHostProfile(const std::string& text, const std::string& file, std::string& error,
                                            unsigned addressBits) {
    HostProfile profile;
    profile.file = file;
    addressBits = std::min(addressBits, kHostAddressBits);  // no profile holds more than this build can
    Parser parser(profile, addressBits);
    std::istringstream in(text);
    std::string line, section, what;
    int number = 0;
    // Builds "file: line N: why" and returns nullopt, which converts to the function's optional
    // result. Checks after the loop carry the last line's number.
    auto refuse = [&](const std::string& why) {
        error = file + ": line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // Everything from the first ';' on is dropped, inside values too; a line starting with '#'
        // is skipped as well.
        line = trim(line.substr(0, line.find(';')));
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return refuse("a section is written [name]");
            // The name between the brackets is not trimmed, so "[ values ]" is an unknown section.
            section = line.substr(1, line.size() - 2);
            if (section != "identity" && section != "values" && section != "functions" && section != "patches" &&
                section != "startup")
                return refuse("unknown section [" + section + "]");
            continue;
        }
        const size_t eq = line.find('=');
        // A key before any section header is refused, as is a line with no '='.
        if (eq == std::string::npos || section.empty()) return refuse("expected key = value inside a section");
        // Only the first '=' divides, so a value may contain '='.
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        bool ok = true;
        if (section == "identity") {
            ok = parser.identity(key, value, what);
        } else if (section == "values") {
            const int i = indexOf(kValueNames, key);
            if (i < 0) return refuse("unknown host value \"" + key + "\"");
            ok = parser.path(value, profile.values[i], what);
        } else if (section == "functions") {
            const int i = indexOf(kFunctionNames, key);
            if (i < 0) return refuse("unknown host function \"" + key + "\"");
            ok = parser.function(profile.functions[i], value, what);
        } else if (section == "patches") {
            const int i = indexOf(kPatchNames, key);
            if (i < 0) return refuse("unknown patch site \"" + key + "\"");
            ok = parser.patch(profile.patches[i], value, what);
        } else {
            const int i = indexOf(kStartupNames, key);
            if (i < 0) return refuse("unknown start-up entry \"" + key + "\"");
            ok = parser.startup(HostStartup(i), value, what);
        }
        if (!ok) return refuse(what);
    }
    const HostIdentity& id = profile.identity;
    // A PE identity needs non-zero fileSize and imageSize and a firstPage; an ELF one needs a
    // buildId.
    if (id.format == HostIdentity::Format::None) return refuse("the [identity] section has no format");
    if (id.format == HostIdentity::Format::Elf && id.buildId.empty()) return refuse("the identity has no buildId");
    if (id.format == HostIdentity::Format::Pe && (id.fileSize == 0 || id.imageSize == 0 || id.firstPage.empty()))
        return refuse("a pe identity needs fileSize, timeStamp, imageSize and firstPage");
    return profile;
}

HostProfileSet readHostProfiles(const std::string& folder) {
    HostProfileSet set;
    std::vector<std::string> names;
    try {
        // Any exception from listing the folder, such as a folder that does not exist, gives an
        // empty set.
        io::DirList list(folder + "\\*.ini");
        for (const FilePath& entry : list.entries()) names.push_back(entry.name);
    } catch (...) {
        return set;  // no folder: no profiles
    }
    // Sorting keeps the profile order the same from run to run, whatever order the directory
    // gives.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "\\" + name;
        std::ifstream in(platform::nativePath(path.c_str()), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        // Errors carry the bare file name, not the folder.
        if (std::optional<HostProfile> p = parseHostProfile(text, name, error)) set.profiles.push_back(std::move(*p));
        else set.errors.push_back(error);
    }
    return set;
}

}  // namespace rbr
