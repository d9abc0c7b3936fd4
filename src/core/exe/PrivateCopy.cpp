/*
 * Builds a private copy of a PE executable. The file is read and parsed, then the system's mapping
 * of it is either copied into fresh executable memory or, for a file without relocations, kept in
 * place at its preferred base. Imports are resolved into the copy, and relocations are applied for
 * a fresh copy only; both read the original values from the file's bytes. loadHostCopy adds the
 * search up parent folders and the start-up steps.
 */
#include "core/exe/PrivateCopy.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/LogLine.h"
#include "core/exe/PeImage.h"
#include "core/exe/Relocation.h"
#include "platform/Files.h"
#include "platform/Library.h"
#include "platform/Memory.h"

namespace rbr::util::mem {
namespace {

class SystemResolver : public ImportResolver {
public:
    // A module already in the process is reused before a new load is asked for.
    void* module(const char* name) override {
        void* loaded = platform::moduleHandle(name);
        return loaded ? loaded : platform::loadLibrary(name);
    }
    void* procedure(void* module, const char* name) override {
        return platform::procedureAddress(module, name);
    }
    void* procedure(void* module, uint16_t ordinal) override {
        return platform::procedureAddress(module, ordinal);
    }
};

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(platform::nativePath(path.c_str()), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading to the end sets eof and fail, so only bad marks a failed read.
    return !in.bad();
}

// Said whatever the log setting: a game left without its copy is what a player reports.
void logRefusal(const std::string& path, const std::string& why) {
    LogLine line;
    line.enabled = true;
    line << "rbr::util::mem::loadPrivateCopy() - no private copy of " << path << ": " << why;
    line.commit();
}

std::string hex(uint64_t value) {
    char text[24];
    // Up to 16 hex digits plus "0x" and the terminator fit in the 24 chars.
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

// A file without relocations runs only at its preferred base: where the system placed it there, its
// mapping is the copy (a copy anywhere else would keep addresses that point into the original).
void* keepLoadedImage(const std::string& path, const PeImage& file) {
    platform::ModuleHandle loaded = platform::loadLibrary(path.c_str());
    const std::string base = hex(file.preferredBase());
    if (!loaded) {
        logRefusal(path, "it has no relocations, and the system could not load it at its base " + base);
        return nullptr;
    }
    // Each refusal below frees the loaded library first, so nothing stays loaded.
    if (reinterpret_cast<uintptr_t>(loaded) != file.preferredBase()) {
        platform::freeLibrary(loaded);
        logRefusal(path, "it has no relocations, and the system loaded it at " + hex(reinterpret_cast<uintptr_t>(loaded)) +
                             " instead of its base " + base);
        return nullptr;
    }
    platform::Protection previous;
    // The whole image becomes writable because resolveImports writes into its import tables and
    // descriptors.
    if (!platform::protectMemory(loaded, file.imageSize(), platform::Protection::ReadWriteExecute, previous)) {
        platform::freeLibrary(loaded);
        logRefusal(path, "its image at " + base + " cannot be made writable");
        return nullptr;
    }
    return loaded;
}

// The system's own mapping of the file, copied into fresh memory of our own.
void* copyLoadedImage(const std::string& path, uint32_t size) {
    platform::ModuleHandle loaded = platform::loadLibrary(path.c_str());
    if (!loaded) return nullptr;
    platform::Protection previous;
    platform::protectMemory(loaded, size, platform::Protection::ReadWriteExecute, previous);
    // Copying the system's mapping puts each section at its RVA, as ImageCopy expects; the library
    // is freed once the bytes are copied.
    void* copy = platform::allocateExecutable(size);
    if (copy) std::memcpy(copy, loaded, size);
    platform::freeLibrary(loaded);
    return copy;
}

}  // namespace

void* loadPrivateCopy(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) return nullptr;
    std::optional<PeImage> file = PeImage::parse(bytes.data(), bytes.size());
    if (!file || file->imageSize() == 0) return nullptr;
    const std::string native = platform::nativePath(path.c_str());
    // A kept image already runs at its preferred base, so only its imports are resolved. A fresh
    // copy also needs its relocations for its own address.
    const bool kept = !file->relocatable();
    void* copy = kept ? keepLoadedImage(native, *file) : copyLoadedImage(native, file->imageSize());
    if (!copy) return nullptr;
    const ImageCopy image{static_cast<uint8_t*>(copy), reinterpret_cast<uintptr_t>(copy), file->imageSize()};
    SystemResolver resolver;
    if (!resolveImports(*file, image, resolver) || (!kept && !applyRelocations(*file, image))) {
        // Cleanup matches how the copy was made: a kept image is a loaded library, a fresh copy is
        // executable memory of imageSize bytes.
        if (kept) platform::freeLibrary(copy);
        else platform::releaseExecutable(copy, file->imageSize());
        return nullptr;
    }
    return copy;
}

std::string findExecutable(const std::string& name) {
    // E.g. name is tried as is, then "..\" + name, up to eight "..\" prefixes; a directory of that
    // name does not count.
    std::string candidate = name;
    for (int up = 0; up <= 8; ++up) {
        const char* c = candidate.c_str();
        if (platform::fileAccess(c) == platform::Access::Exists && !platform::isDirectory(c)) return candidate;
        candidate = "..\\" + candidate;
    }
    return std::string();
}

void* loadHostCopy(const std::string& name, const StartupLayout& layout) {
    const std::string path = findExecutable(name);
    if (path.empty()) return nullptr;
    void* copy = loadPrivateCopy(path);
    // prepareExe runs only on a copy that was built, and its once-per-process flag means a later
    // copy gets no start-up.
    if (copy) prepareExe(copy, layout);
    return copy;
}

}  // namespace rbr::util::mem
