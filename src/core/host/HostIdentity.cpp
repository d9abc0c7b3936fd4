/*
 * Identifies an executable, mapped in memory or read from a file, so a host profile can be matched
 * to it. A PE image is known by its file size, header time stamp, image size and a 64-bit hash of
 * its header page with the load base cleared; an ELF program by its GNU build-id note. Both paths
 * read through ImageBytes, whose bounds are real only for a file buffer. identifyFile reads one
 * page, and more only as far as ELF notes reach; identifyHostModule supplies the file size a PE
 * identity needs.
 */
#include "core/host/HostIdentity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/host/IdentityHash.h"
#include "platform/Files.h"
#include "platform/Module.h"

namespace rbr {

namespace {

constexpr size_t kPage = 4096;
// 16 MiB: the furthest a file is read to reach its ELF notes.
constexpr uint64_t kMaxNotesReach = 16u << 20;

// Bytes of an image, in memory (any address inside it is readable) or in a file buffer (bounded).
struct ImageBytes {
    const uint8_t* data;
    size_t size;                 // SIZE_MAX for a mapped module
    bool mapped;

    // Written as n <= size - at so at plus n cannot wrap: with size 4096, at 4000 and n 0x80
    // fails; with SIZE_MAX nearly any range passes.
    bool has(uint64_t at, uint64_t n) const { return at <= size && n <= size - at; }
    // Does no bounds check itself; callers test has first. Bytes 80 00 00 00 read as 0x80.
    uint64_t get(uint64_t at, int n) const {
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | data[at + i];  // little-endian images only
        return v;
    }
};

std::string hex(const uint8_t* bytes, size_t n) {
    std::string out;
    char buf[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        out += buf;
    }
    return out;
}

std::optional<HostIdentity> readPe(const ImageBytes& img, uint64_t fileSize) {
    if (!img.has(0, 0x40)) return std::nullopt;
    const uint64_t pe = img.get(0x3c, 4);
    // The signature and the 0x80 bytes after it must lie in the first page, so e_lfanew is at most
    // 4096 - 128 = 3968.
    if (pe > kPage - 0x80 || !img.has(pe, 0x80) || std::memcmp(img.data + pe, "PE\0\0", 4) != 0) return std::nullopt;
    const uint64_t opt = pe + 24;
    const uint64_t magic = img.get(opt, 2);
    if (magic != 0x10b && magic != 0x20b) return std::nullopt;
    HostIdentity id;
    id.format = HostIdentity::Format::Pe;
    id.fileSize = fileSize;
    id.timeStamp = static_cast<uint32_t>(img.get(pe + 8, 4));
    id.imageSize = static_cast<uint32_t>(img.get(opt + 56, 4));
    uint64_t headers = img.get(opt + 60, 4);
    // SizeOfHeaders is clamped to one page, and to the buffer when a short file holds less.
    if (headers > kPage) headers = kPage;
    if (!img.has(0, headers)) headers = img.size;
    // The page starts zeroed, so bytes past the headers never enter the hash.
    std::vector<uint8_t> page(kPage, 0);
    std::memcpy(page.data(), img.data, static_cast<size_t>(headers));
    // The loader may write its chosen base into the header.
    const uint64_t baseField = magic == 0x10b ? opt + 28 : opt + 24;
    // ImageBase is 4 bytes at offset 28 in PE32 (magic 0x10b) and 8 bytes at offset 24 in PE32+;
    // zeroing it lets a mapped module and its file hash alike.
    const size_t baseSize = magic == 0x10b ? 4 : 8;
    if (baseField + baseSize <= kPage) std::memset(page.data() + baseField, 0, baseSize);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(identityHash(page.data(), kPage)));
    id.firstPage = buf;
    return id;
}

// The GNU build-id note among the program's notes.
std::optional<HostIdentity> readElf(const ImageBytes& img) {
    if (!img.has(0, 0x40) || std::memcmp(img.data, "\x7f" "ELF", 4) != 0) return std::nullopt;
    const bool wide = img.data[4] == 2;
    const uint64_t phoff = wide ? img.get(0x20, 8) : img.get(0x1c, 4);
    const uint64_t phentsize = img.get(wide ? 0x36 : 0x2a, 2);
    const uint64_t phnum = img.get(wide ? 0x38 : 0x2c, 2);
    // At most 256 program headers, the table starting within the first page and lying wholly in
    // the buffer.
    if (phnum == 0 || phnum > 256 || phoff > kPage || !img.has(phoff, phentsize * phnum)) return std::nullopt;
    auto field = [&](uint64_t ph, int wideAt, int narrowAt) {
        return wide ? img.get(ph + wideAt, 8) : img.get(ph + narrowAt, 4);
    };
    // A mapped image lies from its first loadable segment's file start.
    int64_t mapShift = 0;
    bool haveLoad = false;
    for (uint64_t i = 0; i < phnum; ++i) {
        const uint64_t ph = phoff + i * phentsize;
        if (img.get(ph, 4) == 1 && !haveLoad) {
            // p_vaddr minus p_offset of the first PT_LOAD: vaddr 0x400000 with offset 0 gives a
            // shift of 0x400000, so a note at vaddr 0x400238 is read at base + 0x238.
            mapShift = static_cast<int64_t>(field(ph, 16, 8) - field(ph, 8, 4));
            haveLoad = true;
        }
    }
    for (uint64_t i = 0; i < phnum; ++i) {
        const uint64_t ph = phoff + i * phentsize;
        if (img.get(ph, 4) != 4) continue;  // PT_NOTE
        // A mapped image is searched at the note's virtual address less the shift, a file at
        // p_offset.
        uint64_t at = img.mapped ? field(ph, 16, 8) - static_cast<uint64_t>(mapShift) : field(ph, 8, 4);
        const uint64_t end = at + field(ph, 32, 16);
        if (!img.has(at, end - at)) continue;
        while (at + 12 <= end) {
            const uint64_t nameSize = img.get(at, 4), descSize = img.get(at + 4, 4), type = img.get(at + 8, 4);
            // Name and descriptor are each padded to 4 bytes: nameSize 4 and descSize 20 put desc
            // at at + 16 and the next note at at + 36.
            const uint64_t name = at + 12, desc = name + ((nameSize + 3) & ~3ull);
            if (desc + descSize > end) break;
            // Type 3 with the 4-byte name GNU (NUL included) is the build-id note; an empty
            // descriptor is passed over.
            if (type == 3 && nameSize == 4 && std::memcmp(img.data + name, "GNU", 4) == 0 && descSize > 0) {
                HostIdentity id;
                id.format = HostIdentity::Format::Elf;
                id.buildId = hex(img.data + desc, static_cast<size_t>(descSize));
                return id;
            }
            at = desc + ((descSize + 3) & ~3ull);
        }
    }
    return std::nullopt;
}

// Where an ELF file's last note segment ends (0 for anything else).
uint64_t elfNotesEnd(const ImageBytes& img) {
    if (!img.has(0, 0x40) || std::memcmp(img.data, "\x7f" "ELF", 4) != 0) return 0;
    const bool wide = img.data[4] == 2;
    const uint64_t phoff = wide ? img.get(0x20, 8) : img.get(0x1c, 4);
    const uint64_t phentsize = img.get(wide ? 0x36 : 0x2a, 2);
    const uint64_t phnum = img.get(wide ? 0x38 : 0x2c, 2);
    uint64_t end = 0;
    // No limits on count or position here: the walk stops at the first header not in the buffer.
    for (uint64_t i = 0; i < phnum && img.has(phoff + i * phentsize, phentsize); ++i) {
        const uint64_t ph = phoff + i * phentsize;
        if (img.get(ph, 4) != 4) continue;
        const uint64_t offset = wide ? img.get(ph + 8, 8) : img.get(ph + 4, 4);
        const uint64_t size = wide ? img.get(ph + 32, 8) : img.get(ph + 16, 4);
        end = std::max(end, offset + size);
    }
    return end;
}

uint64_t fileSizeOf(const std::string& path) {
    std::ifstream in(platform::nativePath(path.c_str()), std::ios::binary | std::ios::ate);
    return in ? static_cast<uint64_t>(in.tellg()) : 0;
}

}  // namespace

bool HostIdentity::operator==(const HostIdentity& o) const {
    if (format != o.format) return false;
    // An ELF identity is its build id alone; a PE identity needs all four fields equal.
    if (format == Format::Elf) return buildId == o.buildId;
    return fileSize == o.fileSize && timeStamp == o.timeStamp && imageSize == o.imageSize && firstPage == o.firstPage;
}

std::string HostIdentity::block() const {
    char buf[160];
    if (format == Format::Elf) return "format = elf\nbuildId = " + buildId + "\n";
    if (format != Format::Pe) return "format = none\n";
    std::snprintf(buf, sizeof buf, "format = pe\nfileSize = %llu\ntimeStamp = 0x%08x\nimageSize = 0x%08x\nfirstPage = %s\n",
                  static_cast<unsigned long long>(fileSize), timeStamp, imageSize, firstPage.c_str());
    return buf;
}

std::string HostIdentity::summary() const {
    char buf[160];
    if (format == Format::Elf) return "elf build id " + buildId;
    if (format != Format::Pe) return "not an executable the plug-in can identify";
    std::snprintf(buf, sizeof buf, "pe size %llu, time stamp 0x%08x, image size 0x%08x, first page %s",
                  static_cast<unsigned long long>(fileSize), timeStamp, imageSize, firstPage.c_str());
    return buf;
}

std::optional<HostIdentity> identifyMappedModule(const void* base, uint64_t fileSize) {
    if (!base) return std::nullopt;
    // SIZE_MAX as the size makes every has check pass, so reads go straight into the module's
    // memory.
    const ImageBytes img{static_cast<const uint8_t*>(base), SIZE_MAX, true};
    if (std::memcmp(base, "MZ", 2) == 0) return readPe(img, fileSize);
    return readElf(img);
}

std::optional<HostIdentity> identifyFile(const std::string& path, std::string& error) {
    std::ifstream in(platform::nativePath(path.c_str()), std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<uint64_t>(in.tellg());
    // The headers' page; an ELF program's notes may lie further in, so as far as they reach.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(fileSize, kPage)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const uint64_t reach = elfNotesEnd(ImageBytes{bytes.data(), bytes.size(), false});
    // Reread from the start only when notes reach past the first page yet stay within the file and
    // 16 MiB: notes ending at 0x2000 in a 1 MiB file grow the buffer to 8192 bytes.
    if (reach > bytes.size() && reach <= std::min<uint64_t>(fileSize, kMaxNotesReach)) {
        bytes.resize(static_cast<size_t>(reach));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const ImageBytes img{bytes.data(), bytes.size(), false};
    std::optional<HostIdentity> id;
    if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') id = readPe(img, fileSize);
    else id = readElf(img);
    if (!id) error = path + " is neither a PE executable nor an ELF program with a build id";
    return id;
}

std::optional<HostIdentity> identifyHostModule(void* base, const std::string& file) {
    if (!base) return std::nullopt;
    uint64_t size = 0;
    // Only a PE identity uses the file size, taken from the given copy's file, else the module's
    // own; an ELF module gets 0.
    if (std::memcmp(base, "MZ", 2) == 0) size = fileSizeOf(file.empty() ? platform::moduleFileName(base) : file);
    return identifyMappedModule(base, size);
}

}  // namespace rbr
