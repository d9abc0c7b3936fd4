/*
 * Tests CodePatch on a page mapped here and made read-only: applying writes through the protection
 * and puts it back, a destroyed patch leaves its bytes, a site already holding the bytes counts as
 * applied, a null target is never applied, and an expected pattern decides whether anything is
 * written. Each case builds its patch on the fixture's page, so page bytes and protection are
 * checked directly.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/CodePatch.h"

namespace {

// A page that really is read-only, so a patch must change its protection to write.
class ReadOnlyPage : public ::testing::Test {
protected:
    void SetUp() override {
        size_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(p, MAP_FAILED);
        page_ = static_cast<uint8_t*>(p);
        // Byte i holds 0xA0 + i, so a byte's value names its offset: page_[3] is 0xA3.
        for (size_t i = 0; i < 16; ++i) page_[i] = static_cast<uint8_t>(0xA0 + i);
        // Filled while still writable, then made read-only, so only a patch that changes
        // protection can write.
        ASSERT_EQ(mprotect(page_, size_, PROT_READ), 0);
    }
    void TearDown() override { munmap(page_, size_); }

    // The protection of the page as /proc/self/maps shows it, e.g. "r--p".
    std::string protection() const {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        const auto address = reinterpret_cast<uintptr_t>(page_);
        while (std::getline(maps, line)) {
            unsigned long from = 0, to = 0;
            char perms[8] = {};
            // %7s leaves room for the terminator in perms[8]; the line whose range holds the
            // page's address gives its permissions.
            if (std::sscanf(line.c_str(), "%lx-%lx %7s", &from, &to, perms) == 3 && from <= address && address < to)
                return perms;
        }
        return "?";
    }

    uint8_t* page_ = nullptr;
    size_t size_ = 0;
};

TEST_F(ReadOnlyPage, ApplyWritesThroughTheProtectionAndRestoresIt) {
    const uint8_t nops[] = {0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90};  // 4 + 3 bytes
    rbr::CodePatch patch(sizeof nops, page_ + 3, nops);
    // Saved bytes are the seven at offsets 3 to 9, taken when the patch is built.
    EXPECT_EQ(patch.savedBytes(), (std::vector<uint8_t>{0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9}));
    EXPECT_FALSE(patch.isApplied());
    EXPECT_EQ(protection(), "r--p");

    EXPECT_TRUE(patch.apply());
    EXPECT_TRUE(patch.isApplied());
    EXPECT_EQ(std::memcmp(page_ + 3, nops, sizeof nops), 0);
    // Offsets 2 and 10 border the written range 3 to 9 and must be untouched.
    EXPECT_EQ(page_[2], 0xA2);
    EXPECT_EQ(page_[10], 0xAA);
    // Read-only again after the write.
    EXPECT_EQ(protection(), "r--p");

    EXPECT_TRUE(patch.apply());  // already applied
}

TEST_F(ReadOnlyPage, DestroyingAPatchLeavesTheNewBytes) {
    const float value = 28800.0f;
    {
        // Scoped so the destructor runs before the page is read.
        rbr::CodePatch patch(sizeof value, page_, &value);
        ASSERT_TRUE(patch.apply());
    }
    float now = 0;
    std::memcpy(&now, page_, sizeof now);
    EXPECT_EQ(now, 28800.0f);
}

TEST_F(ReadOnlyPage, ATargetThatAlreadyHoldsTheBytesCountsAsApplied) {
    // The first two bytes of the page already, so nothing needs writing.
    const uint8_t same[] = {0xA0, 0xA1};
    rbr::CodePatch patch(sizeof same, page_, same);
    EXPECT_TRUE(patch.isApplied());
    EXPECT_TRUE(patch.apply());
}

TEST(CodePatch, WithoutATargetNothingIsWrittenOrApplied) {
    const uint8_t bytes[] = {1, 2};
    // A null target: apply fails and nothing counts as applied.
    rbr::CodePatch patch(sizeof bytes, nullptr, bytes);
    EXPECT_FALSE(patch.apply());
    EXPECT_FALSE(patch.isApplied());
}


// A host build with other bytes at the site keeps them: the patch compares before it writes.
TEST_F(ReadOnlyPage, OnlyTheExpectedBytesAreReplaced) {
    const uint8_t nops[] = {0x90, 0x90};
    const struct {
        // int16_t so −1 can stand for any byte.
        std::vector<int16_t> expected;
        bool matches;
    } cases[] = {
        {{0xA4, 0xA5}, true},
        {{-1, 0xA5}, true},   // any first byte
        {{0x74, 0x05}, false},
        {{0xA4}, false},      // a pattern of another size never matches
    };
    for (const auto& c : cases) {
        // The site at offset 4 holds 0xA4, 0xA5.
        rbr::CodePatch patch(sizeof nops, page_ + 4, nops, c.expected);
        EXPECT_EQ(patch.siteMatches(), c.matches);
        EXPECT_EQ(patch.apply(), c.matches);
        EXPECT_EQ(page_[4], c.matches ? 0x90 : 0xA4);
        if (c.matches) {
            // Put the page back for the next case.
            ASSERT_EQ(mprotect(page_, size_, PROT_READ | PROT_WRITE), 0);
            page_[4] = 0xA4;
            page_[5] = 0xA5;
            ASSERT_EQ(mprotect(page_, size_, PROT_READ), 0);
        }
    }
}

}  // namespace
