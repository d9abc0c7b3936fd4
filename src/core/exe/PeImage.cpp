/*
 * Parses a PE file held in memory by reading each header field at its fixed offset through a
 * bounds-checked read(), keeping the few values the private copy needs plus the section table.
 * sectionOf() and fileOffset() then map an RVA to file bytes, and at() and stringAt() build on
 * them. The image keeps only a pointer to the caller's bytes, so those bytes must outlive it.
 */
#include "core/exe/PeImage.h"

#include <algorithm>
#include <cstring>

namespace rbr::util::mem {
namespace {

template <typename T>
bool read(const uint8_t* data, size_t size, size_t offset, T& out) {
    // Checking offset > size first keeps size - offset from wrapping; e.g. with size 16 and offset
    // 14, 2 bytes are left, too few for a uint32_t.
    if (offset > size || size - offset < sizeof(T)) return false;
    std::memcpy(&out, data + offset, sizeof(T));
    return true;
}

constexpr uint16_t kMzMagic = 0x5a4d;
constexpr uint32_t kPeSignature = 0x00004550;
constexpr uint16_t kPe32Magic = 0x10b;
constexpr uint16_t kPe32PlusMagic = 0x20b;
constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kRelocationDirectory = 5;
constexpr uint16_t kRelocationsStripped = 0x0001;  // file header characteristics

}  // namespace

std::optional<PeImage> PeImage::parse(const uint8_t* data, size_t size) {
    PeImage image;
    image.data_ = data;
    image.size_ = size;
    uint16_t mz = 0;
    uint32_t peOffset = 0, signature = 0;
    if (!read(data, size, 0, mz) || mz != kMzMagic || !read(data, size, 0x3c, peOffset)) return std::nullopt;
    if (!read(data, size, peOffset, signature) || signature != kPeSignature) return std::nullopt;
    // The file header follows the 4-byte signature. Its section count is at +2, the optional
    // header's size at +16 and its characteristics at +18, and the optional header starts 20 bytes
    // in.
    const size_t fileHeader = size_t(peOffset) + 4;
    uint16_t sectionCount = 0, optionalSize = 0, characteristics = 0, magic = 0;
    if (!read(data, size, fileHeader + 2, sectionCount) || !read(data, size, fileHeader + 16, optionalSize) ||
        !read(data, size, fileHeader + 18, characteristics))
        return std::nullopt;
    image.relocationsStripped_ = (characteristics & kRelocationsStripped) != 0;
    const size_t optional = fileHeader + 20;
    if (!read(data, size, optional, magic)) return std::nullopt;
    if (magic != kPe32Magic && magic != kPe32PlusMagic) return std::nullopt;
    image.is64_ = magic == kPe32PlusMagic;
    uint32_t directoryCount = 0;
    size_t directories = 0;
    // PE32+ keeps an 8-byte image base at +24 and its directory count at +108. PE32 has a 4-byte
    // base at +28 and the count at +92, so the directories start at +112 or +96.
    if (image.is64_) {
        if (!read(data, size, optional + 24, image.preferredBase_)) return std::nullopt;
        if (!read(data, size, optional + 108, directoryCount)) return std::nullopt;
        directories = optional + 112;
    } else {
        uint32_t base = 0;
        if (!read(data, size, optional + 28, base)) return std::nullopt;
        image.preferredBase_ = base;
        if (!read(data, size, optional + 92, directoryCount)) return std::nullopt;
        directories = optional + 96;
    }
    if (!read(data, size, optional + 56, image.imageSize_)) return std::nullopt;
    // An index past the stated directory count is not an error: the entry stays at rva 0, size 0.
    auto directory = [&](uint32_t index, PeDirectory& out) {
        return index >= directoryCount || (read(data, size, directories + 8 * index, out.rva) &&
                                           read(data, size, directories + 8 * index + 4, out.size));
    };
    if (!directory(kImportDirectory, image.imports_) || !directory(kRelocationDirectory, image.relocations_))
        return std::nullopt;
    // Sections follow the optional header by its stated size, not by the fields read above; each
    // entry is 40 bytes.
    const size_t sectionTable = optional + optionalSize;
    for (uint16_t i = 0; i < sectionCount; ++i) {
        const size_t at = sectionTable + size_t(i) * 40;
        PeSection s{};
        if (!read(data, size, at + 8, s.virtualSize) || !read(data, size, at + 12, s.virtualAddress) ||
            !read(data, size, at + 16, s.rawSize) || !read(data, size, at + 20, s.rawOffset))
            return std::nullopt;
        image.sections_.push_back(s);
    }
    return image;
}

const PeSection* PeImage::sectionOf(uint32_t rva) const {
    for (const PeSection& s : sections_) {
        // E.g. a section at 0x1000 with virtual size 0x500 holds rva 0x1000 through 0x14FF. The
        // uint64_t sum keeps a section near the top of the range from wrapping.
        const uint64_t extent = s.virtualSize ? s.virtualSize : s.rawSize;
        if (s.virtualAddress <= rva && rva < uint64_t(s.virtualAddress) + extent) return &s;
    }
    return nullptr;
}

std::optional<size_t> PeImage::fileOffset(uint32_t rva, size_t length) const {
    const PeSection* s = sectionOf(rva);
    if (!s) return std::nullopt;
    // E.g. rva 0x1010, in a section at 0x1000 with raw offset 0x400 and raw size 0x200, lies at
    // file offset 0x410; rva 0x1300 in that section fails.
    const uint64_t inSection = rva - s->virtualAddress;
    // Bytes past the section's file data (its zero-filled tail) have no place in the file.
    if (inSection + length > s->rawSize) return std::nullopt;
    const uint64_t offset = uint64_t(s->rawOffset) + inSection;
    if (offset + length > size_) return std::nullopt;
    return size_t(offset);
}

const uint8_t* PeImage::at(uint32_t rva, size_t length) const {
    auto offset = fileOffset(rva, length);
    return offset ? data_ + *offset : nullptr;
}

const char* PeImage::stringAt(uint32_t rva) const {
    auto offset = fileOffset(rva, 1);
    if (!offset) return nullptr;
    const PeSection* s = sectionOf(rva);
    // The terminator is searched only up to the end of the section's file data, clipped to the
    // file, so a string never runs into the next section.
    const size_t end = std::min<size_t>(size_t(s->rawOffset) + s->rawSize, size_);
    const void* zero = std::memchr(data_ + *offset, 0, end - *offset);
    return zero ? reinterpret_cast<const char*>(data_ + *offset) : nullptr;
}

}  // namespace rbr::util::mem
