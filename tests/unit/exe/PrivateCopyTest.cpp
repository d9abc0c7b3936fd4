// The private copy's fix-ups on PE32 and PE32+ files built in memory, and the search for the executable.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "core/exe/PeImage.h"
#include "core/exe/PrivateCopy.h"
#include "core/exe/Relocation.h"
#include "PeFixture.h"

namespace rbr::util::mem {
namespace {

using test::PeFixture;

// Reads a 32-bit value at an RVA of the mapped copy; the RVA is the plain index because mapped()
// lays each section at its virtual address, and memcpy avoids an unaligned load.
uint32_t read32(const std::vector<uint8_t>& image, uint32_t rva) {
    uint32_t v;
    std::memcpy(&v, &image[rva], 4);
    return v;
}
uint64_t read64(const std::vector<uint8_t>& image, uint32_t rva) {
    uint64_t v;
    std::memcpy(&v, &image[rva], 8);
    return v;
}

// One PE kind: the base written into the optional header and a different base the copy is treated
// as living at; name becomes the test-name suffix.
struct Case {
    const char* name;
    bool is64;
    uint64_t preferred;
    uint64_t copyBase;
};

class Relocations : public ::testing::TestWithParam<Case> {};

// A value in .data pointing at .data itself moves with the copy; the system loader's own relocation
// of the mapped bytes is replaced by the file's value. Type 4 consumes the entry after it, type 0 pads.
TEST_P(Relocations, MoveAbsoluteAddressesFromTheFilesValues) {
    // For pe32 the slot at kData+0x10 holds 0x402040 and must become 0x10002040: the file's value
    // plus copyBase minus preferred.
    const Case& c = GetParam();
    PeFixture pe(c.is64, c.preferred);
    // Type 3 relocates a 32-bit address and type 10 a 64-bit one; each entry keeps its type in the
    // top four bits and its offset within the page in the low twelve.
    const uint16_t type = c.is64 ? 10 : 3;
    const uint32_t width = c.is64 ? 8 : 4;
    auto putAddress = [&](uint32_t rva, uint64_t v) { c.is64 ? pe.putRva64(rva, v) : pe.putRva32(rva, uint32_t(v)); };
    putAddress(PeFixture::kData + 0x10, c.preferred + 0x2040);
    putAddress(PeFixture::kData + 0x40, c.preferred + 0x1000);
    putAddress(PeFixture::kData + 0x80, 0x7fffffff);  // behind a type-4 entry: must stay untouched
    // Entries in order: relocate 0x10; a type-4 entry at 0x30 whose following entry (0x80) is its
    // operand, not a relocation; relocate 0x40; a zero pad. Five entries give a block size of 8 +
    // 10 = 18.
    pe.addRelocationBlock(PeFixture::kData, {uint16_t(type << 12 | 0x10), uint16_t(4 << 12 | 0x30),
                                             uint16_t(type << 12 | 0x80), uint16_t(type << 12 | 0x40), 0});
    std::vector<uint8_t> image = pe.mapped();
    // Overwriting the slot in the mapped copy proves the result is built from the file's bytes,
    // since adding the delta to 0xee bytes would give another value.
    std::memset(&image[PeFixture::kData + 0x10], 0xee, width);  // as if the system loader had moved it

    auto file = PeImage::parse(pe.bytes().data(), pe.bytes().size());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->is64(), c.is64);
    EXPECT_EQ(file->preferredBase(), c.preferred);
    // The copy is described by its bytes, the address it is treated as living at, and its size.
    ASSERT_TRUE(applyRelocations(*file, ImageCopy{image.data(), c.copyBase, PeFixture::kImageSize}));
    if (c.is64) {
        EXPECT_EQ(read64(image, PeFixture::kData + 0x10), c.copyBase + 0x2040);
        EXPECT_EQ(read64(image, PeFixture::kData + 0x40), c.copyBase + 0x1000);
        EXPECT_EQ(read64(image, PeFixture::kData + 0x80), 0x7fffffffu);
    } else {
        EXPECT_EQ(read32(image, PeFixture::kData + 0x10), uint32_t(c.copyBase + 0x2040));
        EXPECT_EQ(read32(image, PeFixture::kData + 0x40), uint32_t(c.copyBase + 0x1000));
        EXPECT_EQ(read32(image, PeFixture::kData + 0x80), 0x7fffffffu);
    }
}

TEST_P(Relocations, AValuePointingOutsideTheCopyIsReportedAndFails) {
    const Case& c = GetParam();
    PeFixture pe(c.is64, c.preferred);
    // For pe32 this is 0x405100, 0x100 past the end of a 0x5000-byte image at 0x400000, so it
    // points at nothing inside the image.
    const uint64_t outside = c.preferred + PeFixture::kImageSize + 0x100;
    c.is64 ? pe.putRva64(PeFixture::kData + 8, outside) : pe.putRva32(PeFixture::kData + 8, uint32_t(outside));
    pe.addRelocationBlock(PeFixture::kData, {uint16_t((c.is64 ? 10 : 3) << 12 | 8)});
    std::vector<uint8_t> image = pe.mapped();
    auto file = PeImage::parse(pe.bytes().data(), pe.bytes().size());
    ASSERT_TRUE(file);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(applyRelocations(*file, ImageCopy{image.data(), c.copyBase, PeFixture::kImageSize}));
    char expected[64];
    // %08llx pads to at least eight digits: 0x00405100 for pe32, while 0x140005100 for pe32+
    // prints in full.
    std::snprintf(expected, sizeof expected, "out of reach: *pdw = 0x%08llx\n", (unsigned long long)outside);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}

// Both copy bases differ from the preferred ones, so every relocation really changes a value.
INSTANTIATE_TEST_SUITE_P(PeKinds, Relocations,
                         ::testing::Values(Case{"pe32", false, 0x400000, 0x10000000},
                                           Case{"pe32plus", true, 0x140000000, 0x7ff612340000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RelocationBlocks, MalformedBlocksFailAndAZeroSizeBlockEnds) {
    struct Row {
        const char* what;
        uint32_t page;
        uint32_t sizeField;
        bool ok;
    } rows[] = {
        {"page 0", 0, 0, false},
        {"size below 8", PeFixture::kData, 6, false},
        {"size 0 ends the list", PeFixture::kData, 0xffffffff, true},
    };
    for (const Row& row : rows) {
        PeFixture pe(false, 0x400000);
        // The all-ones size is only a sentinel that selects this layout; it is never written to
        // the file.
        if (row.sizeField == 0xffffffff) {
            // An empty block takes 8 bytes; zeroing its size field afterwards turns it into the
            // end marker, while the directory size still grows to cover the block added next.
            pe.addRelocationBlock(PeFixture::kData, {}, 0);
            pe.put32(pe.offsetOf(PeFixture::kRelocs + 4), 0);
            // An out-of-reach entry after the end marker must never be read.
            pe.putRva32(PeFixture::kData, 0x7fff0000);
            // This second block starts at offset 8 and would relocate 0x7fff0000, which lies
            // outside the image, so reading it would make the call fail.
            pe.addRelocationBlock(PeFixture::kData, {uint16_t(3 << 12)});
        } else {
            // A size field of 0 makes the helper write the real size 10, so the page-0 row fails
            // on its page alone.
            pe.addRelocationBlock(row.page, {uint16_t(3 << 12)}, row.sizeField);
        }
        std::vector<uint8_t> image = pe.mapped();
        auto file = PeImage::parse(pe.bytes().data(), pe.bytes().size());
        ASSERT_TRUE(file) << row.what;
        EXPECT_EQ(applyRelocations(*file, ImageCopy{image.data(), 0x10000000, PeFixture::kImageSize}), row.ok)
            << row.what;
    }
}

// Returns predictable addresses: a module's handle from the map or null if absent, a named
// procedure at the handle plus the name's first character (null for "missing"), and an ordinal at
// the handle plus 0x100 plus the ordinal.
class FakeResolver : public ImportResolver {
public:
    std::map<std::string, uintptr_t> modules{{"HOSTLIB.DLL", 0x7000}, {"other.dll", 0x9000}};
    void* module(const char* name) override {
        auto it = modules.find(name);
        return it == modules.end() ? nullptr : reinterpret_cast<void*>(it->second);
    }
    void* procedure(void* module, const char* name) override {
        if (std::string(name) == "missing") return nullptr;
        return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(module) + name[0]);
    }
    void* procedure(void* module, uint16_t ordinal) override {
        return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(module) + 0x100 + ordinal);
    }
};

// Two descriptors: one with a lookup table (a name with its hint, and an ordinal), one without, whose
// address table is walked instead.
PeFixture importFixture(bool is64, const std::string& secondName = "f") {
    // Descriptors are 20 bytes: lookup table, time stamp, forwarder chain, library name, address
    // table. The all-zero third descriptor at d+40 ends the list, which is why the directory size
    // is 60.
    PeFixture pe(is64, is64 ? 0x140000000 : 0x400000);
    const uint32_t d = PeFixture::kImports, w = is64 ? 8 : 4;
    const uint64_t ordinalFlag = is64 ? (uint64_t(1) << 63) : (uint64_t(1) << 31);
    auto thunk = [&](uint32_t rva, uint64_t v) { is64 ? pe.putRva64(rva, v) : pe.putRva32(rva, uint32_t(v)); };
    pe.putRva32(d + 0, d + 0x100);   // lookup table
    pe.putRva32(d + 4, 0);
    pe.putRva32(d + 12, d + 0x180);  // name
    pe.putRva32(d + 16, PeFixture::kData + 0x100);
    pe.putRva32(d + 20, 0);          // second: no lookup table
    pe.putRva32(d + 32, d + 0x190);
    pe.putRva32(d + 36, PeFixture::kData + 0x180);
    // The lookup entry points at a hint/name entry, two hint bytes at d+0x1a0 and the name from
    // d+0x1a2; the high bit in the next entry marks ordinal 7. The zeroed buffer supplies each
    // table's closing zero entry.
    thunk(d + 0x100, d + 0x1a0);
    thunk(d + 0x100 + w, ordinalFlag | 7);
    pe.putString(d + 0x180, "HOSTLIB.DLL");
    pe.putString(d + 0x190, "other.dll");
    pe.putString(d + 0x1a2, "a");
    pe.putString(d + 0x1b2, secondName);
    // With no lookup table, the second library's address table itself holds the hint/name RVA,
    // whose name starts at d+0x1b2.
    thunk(PeFixture::kData + 0x180, d + 0x1b0);
    pe.setDirectory(1, d, 60);
    return pe;
}

// Expected values follow FakeResolver: 0x7000 + 'a', 0x7000 + 0x100 + 7 = 0x7107 for the ordinal,
// and 0x9000 + 'f' from the walked address table.
TEST(Imports, AddressTablesGetTheProceduresAndDescriptorsTheMarker) {
    for (bool is64 : {false, true}) {
        PeFixture pe = importFixture(is64);
        std::vector<uint8_t> image = pe.mapped();
        auto file = PeImage::parse(pe.bytes().data(), pe.bytes().size());
        ASSERT_TRUE(file);
        FakeResolver resolver;
        ASSERT_TRUE(resolveImports(*file, ImageCopy{image.data(), 0x10000000, PeFixture::kImageSize}, resolver));
        auto slot = [&](uint32_t rva) { return is64 ? read64(image, rva) : read32(image, rva); };
        const uint32_t w = is64 ? 8 : 4;
        EXPECT_EQ(slot(PeFixture::kData + 0x100), 0x7000u + 'a') << is64;
        EXPECT_EQ(slot(PeFixture::kData + 0x100 + w), 0x7000u + 0x100 + 7) << is64;
        EXPECT_EQ(slot(PeFixture::kData + 0x180), 0x9000u + 'f') << is64;
        // Each resolved descriptor gets its library's handle in the lookup-table field and
        // kResolvedImportMarker in its time-stamp field.
        EXPECT_EQ(read32(image, PeFixture::kImports + 0), 0x7000u);
        EXPECT_EQ(read32(image, PeFixture::kImports + 4), kResolvedImportMarker);
        EXPECT_EQ(read32(image, PeFixture::kImports + 20), 0x9000u);
        EXPECT_EQ(read32(image, PeFixture::kImports + 24), kResolvedImportMarker);
    }
}

TEST(Imports, AMissingLibraryOrProcedureFailsTheLoad) {
    // The second library's procedure is named "missing", for which the resolver returns null.
    PeFixture pe = importFixture(false, "missing");
    std::vector<uint8_t> image = pe.mapped();
    auto file = PeImage::parse(pe.bytes().data(), pe.bytes().size());
    ASSERT_TRUE(file);
    FakeResolver resolver;
    ImageCopy copy{image.data(), 0x10000000, PeFixture::kImageSize};
    EXPECT_FALSE(resolveImports(*file, copy, resolver));
    PeFixture pe2 = importFixture(false);
    auto file2 = PeImage::parse(pe2.bytes().data(), pe2.bytes().size());
    // With other.dll gone its module lookup returns null, which fails the load even though the
    // first library resolves.
    resolver.modules.erase("other.dll");
    EXPECT_FALSE(resolveImports(*file2, copy, resolver));
}

TEST(PeImage, RejectsWhatIsNoPeFileAndTruncatedHeaders) {
    PeFixture pe(false, 0x400000);
    std::vector<uint8_t> bytes = pe.bytes();
    // A PE32 section table starts at 0x138 (0x58 plus 224 bytes of optional header), so 0x100
    // bytes cut it off.
    EXPECT_FALSE(PeImage::parse(bytes.data(), 0x100));  // section table cut off
    // The PE signature sits at 0x40, where e_lfanew points.
    bytes[0x40] = 'X';
    EXPECT_FALSE(PeImage::parse(bytes.data(), bytes.size()));
    const char text[] = "MZ not really";
    // Fourteen bytes that begin with MZ but are too short to hold e_lfanew at 0x3c.
    EXPECT_FALSE(PeImage::parse(reinterpret_cast<const uint8_t*>(text), sizeof text));
}

// An executable built to run only at its base (relocations stripped, as linkers of the host's era
// mark it, or no relocation directory) is not relocatable: its private copy is kept where it loads.
TEST(PeImage, RelocatableOnlyWithARelocationDirectoryAndRelocationsNotStripped) {
    const struct {
        const char* what;
        bool stripped;
        bool directory;
        bool relocatable;
    } rows[] = {
        {"relocations", false, true, true},
        {"stripped", true, false, false},
        {"no directory", false, false, false},
        {"stripped with a directory", true, true, false},
    };
    for (bool is64 : {false, true}) {
        for (const auto& row : rows) {
            PeFixture pe(is64, is64 ? 0x140000000 : 0x400000);
            // 0x0102 sets the executable-image and 32-bit-machine flags; 0x0001 adds relocations
            // stripped.
            pe.put16(0x44 + 18, uint16_t(0x0102 | (row.stripped ? 0x0001 : 0)));  // file header characteristics
            if (row.directory) pe.addRelocationBlock(PeFixture::kData, {uint16_t((is64 ? 10 : 3) << 12)});
            auto file = PeImage::parse(pe.bytes().data(), pe.bytes().size());
            ASSERT_TRUE(file) << row.what;
            EXPECT_EQ(file->relocatable(), row.relocatable) << row.what << (is64 ? " pe32+" : " pe32");
        }
    }
}

// Nine nested folders, with the deepest as the current folder. The candidates are the current
// folder and up to eight parents, and a hit comes back as a relative path with backslashes.
TEST(FindExecutable, TriesNineCandidatesUpwards) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart.
    const fs::path root = fs::temp_directory_path() / ("korvane-find-" + std::to_string(getpid()));
    fs::path deep = root;
    for (int i = 0; i < 9; ++i) deep /= "d";
    fs::create_directories(deep);
    const fs::path previous = fs::current_path();
    fs::current_path(deep);
    // Seven levels below root is two levels above the current folder.
    std::ofstream(root / "d" / "d" / "d" / "d" / "d" / "d" / "d" / "Game.exe") << "x";
    EXPECT_EQ(findExecutable("Game.exe"), "..\\..\\Game.exe");
    fs::remove(root / "d" / "d" / "d" / "d" / "d" / "d" / "d" / "Game.exe");
    std::ofstream(root / "Game.exe") << "x";  // nine folders up: the tenth candidate, never tried
    EXPECT_EQ(findExecutable("Game.exe"), "");
    std::ofstream(root / "d" / "Game.exe") << "x";  // eight up: the ninth and last
    EXPECT_EQ(findExecutable("Game.exe"), "..\\..\\..\\..\\..\\..\\..\\..\\Game.exe");
    // The working folder is restored before the tree is removed, so later tests run where they
    // began.
    fs::current_path(previous);
    fs::remove_all(root);
}

}  // namespace
}  // namespace rbr::util::mem
