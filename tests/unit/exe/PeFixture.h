#pragma once
// Small PE32 / PE32+ files built in memory: four sections whose file offsets differ from their
// virtual addresses, an import directory and a relocation directory written by the test.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rbr::test {

class PeFixture {
public:
    static constexpr uint32_t kText = 0x1000, kData = 0x2000, kImports = 0x3000, kRelocs = 0x4000;
    static constexpr uint32_t kImageSize = 0x5000;

    PeFixture(bool is64, uint64_t preferredBase) : is64_(is64), base_(preferredBase), file_(0xc00, 0) {
        put16(0, 0x5a4d);
        put32(0x3c, 0x40);
        put32(0x40, 0x4550);
        const uint32_t fh = 0x44;
        put16(fh, is64 ? 0x8664 : 0x14c);
        put16(fh + 2, 4);
        const uint16_t optSize = is64 ? 240 : 224;
        put16(fh + 16, optSize);
        const uint32_t opt = fh + 20;
        put16(opt, is64 ? 0x20b : 0x10b);
        if (is64) put64(opt + 24, preferredBase); else put32(opt + 28, uint32_t(preferredBase));
        put32(opt + 56, kImageSize);
        directories_ = opt + (is64 ? 112 : 96);
        put32(directories_ - 4, 16);
        const uint32_t rvas[4] = {kText, kData, kImports, kRelocs};
        for (int i = 0; i < 4; ++i) {
            const uint32_t s = opt + optSize + 40 * i;
            put32(s + 8, 0x200);                 // virtual size
            put32(s + 12, rvas[i]);
            put32(s + 16, 0x200);                // raw size
            put32(s + 20, 0x400 + 0x200 * i);    // file offset, not the virtual address
        }
    }

    uint32_t offsetOf(uint32_t rva) const { return 0x400 + (rva / 0x1000 - 1) * 0x200 + (rva & 0xfff); }
    void put16(uint32_t at, uint16_t v) { std::memcpy(&file_[at], &v, 2); }
    void put32(uint32_t at, uint32_t v) { std::memcpy(&file_[at], &v, 4); }
    void put64(uint32_t at, uint64_t v) { std::memcpy(&file_[at], &v, 8); }
    void putRva32(uint32_t rva, uint32_t v) { put32(offsetOf(rva), v); }
    void putRva64(uint32_t rva, uint64_t v) { put64(offsetOf(rva), v); }
    void putString(uint32_t rva, const std::string& s) { std::memcpy(&file_[offsetOf(rva)], s.c_str(), s.size() + 1); }
    void setDirectory(int index, uint32_t rva, uint32_t size) {
        put32(directories_ + 8 * index, rva);
        put32(directories_ + 8 * index + 4, size);
    }

    // One relocation block per call, laid one after the other in the relocation section.
    void addRelocationBlock(uint32_t page, std::vector<uint16_t> entries, uint32_t sizeField = 0) {
        const uint32_t size = sizeField ? sizeField : 8 + 2 * uint32_t(entries.size());
        putRva32(kRelocs + relocEnd_, page);
        putRva32(kRelocs + relocEnd_ + 4, size);
        for (size_t i = 0; i < entries.size(); ++i) put16(offsetOf(kRelocs + relocEnd_ + 8 + 2 * uint32_t(i)), entries[i]);
        relocEnd_ += 8 + 2 * uint32_t(entries.size());
        setDirectory(5, kRelocs, relocEnd_);
    }

    // The copy as the system loader lays it out: each section's file data at its virtual address.
    std::vector<uint8_t> mapped() const {
        std::vector<uint8_t> image(kImageSize, 0);
        for (uint32_t rva : {kText, kData, kImports, kRelocs}) std::memcpy(&image[rva], &file_[offsetOf(rva)], 0x200);
        return image;
    }

    bool is64() const { return is64_; }
    uint64_t preferredBase() const { return base_; }
    const std::vector<uint8_t>& bytes() const { return file_; }

private:
    bool is64_;
    uint64_t base_;
    std::vector<uint8_t> file_;
    uint32_t directories_ = 0;
    uint32_t relocEnd_ = 0;
};

}  // namespace rbr::test
