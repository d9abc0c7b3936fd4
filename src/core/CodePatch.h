#pragma once
// New bytes over a host location whose protection forbids writing. A patch is applied once and never
// undone: destroying the record leaves the new bytes in place.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rbr {

class CodePatch {
public:
    // Copies newBytes and what the target holds now. A null address gives a patch that never applies.
    // With `expected` (one entry per byte, -1 for any byte), the patch writes only over those bytes:
    // a host build that holds something else there is left alone.
    CodePatch(size_t size, void* address, const void* newBytes, std::vector<int16_t> expected = {});

    // True when the target holds the new bytes afterwards (at once, without writing, if it already does).
    bool apply();
    bool isApplied() const;
    // False when the target held neither the expected bytes nor the new ones when the record was made.
    bool siteMatches() const { return siteMatches_; }

    void* address() const { return address_; }
    size_t size() const { return newBytes_.size(); }
    const std::vector<uint8_t>& newBytes() const { return newBytes_; }
    const std::vector<uint8_t>& savedBytes() const { return savedBytes_; }

private:
    uint8_t* address_;
    std::vector<uint8_t> newBytes_;
    std::vector<uint8_t> savedBytes_;
    bool siteMatches_ = true;
};

}  // namespace rbr
