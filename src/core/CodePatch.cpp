#include "core/CodePatch.h"

#include <cstring>

#include "platform/Memory.h"

namespace rbr {

namespace {

// Runs fn(writable) with the target made writable if possible, then puts the previous protection back.
template <class Fn>
void withWritable(uint8_t* address, size_t size, Fn fn) {
    platform::Protection previous{};
    const bool changed =
        platform::protectMemory(address, size, platform::Protection::ReadWriteExecute, previous);
    fn(changed);
    if (changed) {
        platform::Protection ignored{};
        platform::protectMemory(address, size, previous, ignored);
    }
}

}  // namespace

CodePatch::CodePatch(size_t size, void* address, const void* newBytes, std::vector<int16_t> expected)
    : address_(static_cast<uint8_t*>(address)) {
    if (!address_ || !newBytes || size == 0) {
        address_ = nullptr;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(newBytes);
    newBytes_.assign(bytes, bytes + size);
    savedBytes_.resize(size);
    withWritable(address_, size, [&](bool) { std::memcpy(savedBytes_.data(), address_, size); });
    if (!expected.empty() && savedBytes_ != newBytes_) {
        bool same = expected.size() == size;
        for (size_t i = 0; same && i < size; ++i) same = expected[i] < 0 || expected[i] == savedBytes_[i];
        siteMatches_ = same;
    }
}

bool CodePatch::apply() {
    if (!address_) return false;
    if (isApplied()) return true;
    if (!siteMatches_) return false;
    // Without the protection change the write would fault on a read-only page, so it is skipped and
    // the comparison below reports the failure.
    withWritable(address_, newBytes_.size(), [&](bool writable) {
        if (writable) std::memcpy(address_, newBytes_.data(), newBytes_.size());
    });
    return isApplied();
}

bool CodePatch::isApplied() const {
    if (!address_) return false;
    return std::memcmp(address_, newBytes_.data(), newBytes_.size()) == 0;
}

}  // namespace rbr
