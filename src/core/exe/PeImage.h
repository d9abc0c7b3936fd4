#pragma once
// Read-only view of a PE32 or PE32+ file held in memory: the headers the private copy needs and the
// mapping of relative virtual addresses to file offsets. Parsing checks every bound it reads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace rbr::util::mem {

struct PeSection {
    uint32_t virtualAddress;
    uint32_t virtualSize;
    uint32_t rawSize;
    uint32_t rawOffset;
};

struct PeDirectory {
    uint32_t rva = 0;
    uint32_t size = 0;
};

class PeImage {
public:
    // Null when the bytes are no PE file or a header lies outside them.
    static std::optional<PeImage> parse(const uint8_t* data, size_t size);

    bool is64() const { return is64_; }
    uint64_t preferredBase() const { return preferredBase_; }
    uint32_t imageSize() const { return imageSize_; }
    const PeDirectory& imports() const { return imports_; }
    const PeDirectory& relocations() const { return relocations_; }
    // False for a file built to run at its preferred base only: relocations stripped or none given
    // (an MSVC executable of the host's era).
    bool relocatable() const { return !relocationsStripped_ && relocations_.rva != 0 && relocations_.size != 0; }
    const std::vector<PeSection>& sections() const { return sections_; }

    // The section holding rva: virtual address <= rva < virtual address + virtual size (the raw size
    // when the virtual size is 0). Null when none does.
    const PeSection* sectionOf(uint32_t rva) const;

    // Where `length` bytes at rva lie in the file, or nothing when they are not all inside the file
    // data of one section.
    std::optional<size_t> fileOffset(uint32_t rva, size_t length) const;

    // The file's bytes at rva (length checked), or null.
    const uint8_t* at(uint32_t rva, size_t length) const;

    // A zero-terminated string at rva inside the file, or null.
    const char* stringAt(uint32_t rva) const;

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool is64_ = false;
    bool relocationsStripped_ = false;
    uint64_t preferredBase_ = 0;
    uint32_t imageSize_ = 0;
    PeDirectory imports_;
    PeDirectory relocations_;
    std::vector<PeSection> sections_;
};

}  // namespace rbr::util::mem
