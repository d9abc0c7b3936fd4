/*
 * Tests the host profile. Its ini text is parsed into an identity, value paths, functions, patch
 * sites and start-up entries, and one bad line refuses the whole profile with the file and line in
 * the message. Offsets and pointer steps are checked against 32- or 64-bit addresses. With a fake
 * host installed, the tests check that paths and functions are resolved on each use and that a
 * patch site's bytes are checked before it is written. The last tests read a build's identity from
 * a PE file, from its mapped image and from this test program, and require the forms to agree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "../support/FakeHost.h"
#include "../support/TempGameFolder.h"
#include "core/CodePatch.h"
#include "core/MessageReporter.h"
#include "core/host/CarState.h"
#include "core/host/Host.h"
#include "core/host/HostBinding.h"
#include "core/host/HostIdentity.h"
#include "core/host/HostProfile.h"
#include "core/host/IdentityHash.h"

namespace {

std::optional<rbr::HostProfile> parse(const std::string& text, std::string& error) {
    return rbr::parseHostProfile(text, "game.ini", error);
}

const char* const kIdentity = "[identity]\nname = Game 1.02\nformat = pe\nfileSize = 7667712\ntimeStamp = 0x3f4e2a10\n"
                              "imageSize = 0x00770000\nfirstPage = 0123456789abcdef\n";

TEST(HostProfile, ReadsIdentityPathsFunctionsAndPatchSites) {
    std::string error;
    auto p = parse(std::string(kIdentity) +
                       "; values\n[values]\ngameMode = exe+0x4a1c30 -> +0x10 -> -0x4\n"
                       "stageClock = HedgeHog3D.DLL+0x20\n"
                       "[functions]\nalloc = exe+0x1000 cdecl\naddListener = exe+0x2000 thiscall exe+0x500 -> +8\n"
                       "pauseSounds = exe+0x3000 stdcall\n"
                       "[patches]\ncodeSite = exe+0x4000 bytes 74 ?? \nframeDrawCall = exe+0x5000 pointer exe+0x6000\n"
                       "[startup]\ninitterm = 0x7000\n",
                   error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->name, "Game 1.02");
    EXPECT_EQ(p->identity.format, rbr::HostIdentity::Format::Pe);
    EXPECT_EQ(p->identity.timeStamp, 0x3f4e2a10u);
    // 'exe+0x4a1c30 -> +0x10 -> -0x4' reads as module 0 for exe, offset 0x4a1c30, then two pointer
    // steps of +0x10 and -4.
    const rbr::HostPath& mode = p->value(rbr::HostValue::GameMode);
    EXPECT_EQ(mode.module, 0);
    EXPECT_EQ(mode.offset, 0x4a1c30u);
    ASSERT_EQ(mode.hops, 2);
    EXPECT_EQ(mode.hop[0], 0x10);
    EXPECT_EQ(mode.hop[1], -4);
    // A module other than exe is kept by name in modules, and the path refers to it by its index.
    EXPECT_EQ(p->modules[size_t(p->value(rbr::HostValue::StageClock).module)], "HedgeHog3D.DLL");
    // A value the profile leaves out still has a path, but that path is marked as not given.
    EXPECT_FALSE(p->value(rbr::HostValue::CurrentStage).given());
    // Only thiscall takes a path after the convention, the object the function is called on; here
    // exe+0x500 -> +8.
    const auto& add = p->function(rbr::HostFunction::AddListener);
    EXPECT_EQ(add.convention, rbr::CallingConvention::Thiscall);
    EXPECT_EQ(add.object.offset, 0x500u);
    EXPECT_EQ(p->function(rbr::HostFunction::PauseSounds).convention, rbr::CallingConvention::Stdcall);
    EXPECT_EQ(p->patch(rbr::HostPatchSite::CodeSite).bytes, (std::vector<int16_t>{0x74, -1}));
    EXPECT_EQ(p->patch(rbr::HostPatchSite::FrameDrawCall).pointsTo.offset, 0x6000u);
    // A start-up entry is a bare number with no module.
    EXPECT_EQ(p->startup[int(rbr::HostStartup::Initterm)], 0x7000u);
}

// A profile with one bad line is refused whole, naming the file and the line.
TEST(HostProfile, ABadLineRefusesTheWholeProfile) {
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"[values]\ngameMode = exe+0x10\nstageClock = 0x10\n", "game.ini: line 10: a location is written MODULE+OFFSET"},
        {"[values]\ngameMood = exe+0x10\n", "game.ini: line 9: unknown host value \"gameMood\""},
        {"[values]\ngameMode = exe+0x10 -> 0x4\n", "game.ini: line 9: a pointer step is written"},
        {"[values]\ngameMode = exe+0xzz\n", "game.ini: line 9: a location is written"},
        {"[functions]\nalloc = exe+0x10\n", "game.ini: line 9: a function ends with its calling convention"},
        {"[functions]\nalloc = exe+0x10 cdecl exe+0x20\n", "game.ini: line 9: only thiscall takes an object"},
        {"[patches]\ncodeSite = exe+0x10 bytes 7 05\n", "game.ini: line 9: expected bytes are two hex digits"},
        {"[patches]\ncodeSite = exe+0x10\n", "game.ini: line 9: a patch site is PATH bytes"},
        {"[extras]\n", "game.ini: line 8: unknown section [extras]"},
        {"gameMode\n", "game.ini: line 8: expected key = value"},
        {"[values]\ngameMode = exe+0x1 -> +1 -> +1 -> +1 -> +1 -> +1\n", "game.ini: line 9: more than 4 pointers"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(std::string(kIdentity) + c.body, error)) << c.body;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // In these two texts the reported line is the last one, 2 and 3.
    std::string error;
    EXPECT_FALSE(parse("[values]\ngameMode = exe+0x10\n", error));
    EXPECT_EQ(error, "game.ini: line 2: the [identity] section has no format");
    EXPECT_FALSE(parse("[identity]\nformat = pe\nfileSize = 10\n", error));
    EXPECT_EQ(error.rfind("game.ini: line 3: a pe identity needs", 0), 0u) << error;
}

// A location, pointer step or start-up entry that the plug-in's addresses cannot hold is refused, not
// cut to its low bits: as the 32-bit DLL reads a profile, and as a 64-bit build does.
TEST(HostProfile, ValuesBeyondTheAddressSizeAreRefusedWithTheirLine) {
    // At 32 bits, offsets and start-up entries may go up to 0xffffffff, and pointer steps may go
    // from -0x80000000 to +0x7fffffff. One past either end is refused, whether written in hex or
    // in decimal (4294967296 is 0x100000000).
    const struct {
        unsigned bits;
        const char* body;
        const char* error;  // null: read
    } cases[] = {
        {32, "[values]\ngameMode = exe+0xffffffff\n", nullptr},
        {32, "[values]\ngameMode = exe+0x100000000\n",
         "game.ini: line 9: the offset of \"exe+0x100000000\" does not fit the plug-in's 32-bit addresses"},
        {64, "[values]\ngameMode = exe+0x100000000\n", nullptr},
        {32, "[values]\ngameMode = exe+0x10 -> +0x7fffffff -> -0x80000000\n", nullptr},
        {32, "[values]\ngameMode = exe+0x10 -> +0x80000000\n",
         "game.ini: line 9: the pointer step \"+0x80000000\" does not fit the plug-in's 32-bit addresses"},
        {32, "[values]\ngameMode = exe+0x10 -> -0x80000001\n", "game.ini: line 9: the pointer step \"-0x80000001\""},
        {64, "[values]\ngameMode = exe+0x10 -> +0x80000000 -> -0x8000000000000000\n", nullptr},
        {64, "[values]\ngameMode = exe+0x10 -> +0x8000000000000000\n", "game.ini: line 9: the pointer step"},
        {32, "[functions]\nalloc = exe+0x100000000 cdecl\n", "game.ini: line 9: the offset of \"exe+0x100000000\""},
        {32, "[functions]\naddListener = exe+0x10 thiscall exe+0x20 -> +0x100000000\n", "game.ini: line 9: the pointer step"},
        {32, "[patches]\nframeDrawCall = exe+0x10 pointer exe+0x1ffffffff\n", "game.ini: line 9: the offset of"},
        {32, "[startup]\ninitterm = 0xffffffff\n", nullptr},
        {32, "[startup]\ninitterm = 0x100000000\n",
         "game.ini: line 9: the start-up entry 0x100000000 does not fit the plug-in's 32-bit addresses"},
        {32, "[startup]\ninitterm = 4294967296\n", "game.ini: line 9: the start-up entry 4294967296 does not fit"},
        {64, "[startup]\ninitterm = 0x100000000\n", nullptr},
    };
    for (const auto& c : cases) {
        if (c.bits > rbr::kHostAddressBits) continue;  // a 32-bit build reads at most 32
        std::string error;
        auto p = rbr::parseHostProfile(std::string(kIdentity) + c.body, "game.ini", error, c.bits);
        if (!c.error) {
            EXPECT_TRUE(p) << c.bits << " " << c.body << error;
            continue;
        }
        EXPECT_FALSE(p) << c.bits << " " << c.body;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    // -0x80000000 is the lowest step that 32 bits accept, and it is kept as a signed step.
    auto p = rbr::parseHostProfile(std::string(kIdentity) + "[values]\ngameMode = exe+0x10 -> -0x80000000\n",
                                   "game.ini", error, 32);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(uint32_t(p->value(rbr::HostValue::GameMode).hop[0]), 0x80000000u);  // the step as 32-bit arithmetic sees it
    // At 64 bits the lowest step is -2^63, whose unsigned bit pattern is 1 shifted left by 63.
    if (rbr::kHostAddressBits == 64) {
        p = rbr::parseHostProfile(std::string(kIdentity) + "[values]\ngameMode = exe+0x10 -> -0x8000000000000000\n",
                                  "game.ini", error, 64);
        ASSERT_TRUE(p) << error;
        EXPECT_EQ(uint64_t(p->value(rbr::HostValue::GameMode).hop[0]), uint64_t(1) << 63);
    }
    // Without a size given, the build's own.
    EXPECT_EQ(bool(rbr::parseHostProfile(std::string(kIdentity) + "[values]\ngameMode = exe+0x100000000\n",
                                         "game.ini", error)),
              sizeof(void*) == 8);
}

// Every pointer on a path is read on each use: a null one answers none, a moved object is followed.
TEST(HostProfile, PathsAreResolvedOnEveryUseAndStopAtANullPointer) {
    // Constructing the fake installs its image, so every accessor below reads host.image.
    testsupport::FakeHost host;
    EXPECT_EQ(rbr::stageLength(), 0.0f);            // no stage: the pointer on the way is null
    EXPECT_EQ(rbr::carState(), -1);
    EXPECT_FALSE(rbr::carRawPosition().has_value());
    EXPECT_EQ(rbr::stagePaceNotes(), nullptr);
    rbr::clearWrongWay();                            // writes only what is there
    // Two stages with different lengths show that moving currentStage changes the next answer
    // immediately.
    rbr::abi::HostStage first{}, second{};
    first.length = 1200.0f;
    second.length = 3400.0f;
    host.image.currentStage = &first;
    EXPECT_EQ(rbr::stageLength(), 1200.0f);
    host.image.currentStage = &second;               // nothing kept from the last use
    EXPECT_EQ(rbr::stageLength(), 3400.0f);
    host.image.currentStage = nullptr;
    EXPECT_EQ(rbr::stageLength(), 0.0f);
}

TEST(HostProfile, AFunctionTheProfileLeavesOutIsNotCalled) {
    testsupport::FakeHost host;
    host.image.functions.drawHud = nullptr;   // the stand-in reaches functions through its table
    rbr::drawHud();
    EXPECT_EQ(rbr::replayStep(), 1);          // "no frame remains"
    // A static counter lets the lambda count without a capture.
    static int steps = 0;
    host.image.functions.replayStep = [] { return ++steps, 0; };
    EXPECT_EQ(rbr::replayStep(), 0);
    EXPECT_EQ(steps, 1);
}

// Collects the shown texts instead of displaying them; the title argument is ignored.
class Messages : public rbr::MessageReporter {
public:
    void show(const std::string&, const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// A site whose bytes are not the profile's is left alone, and the player is told which.
TEST(HostProfile, APatchSiteWithOtherBytesIsNotPatched) {
    testsupport::FakeHost host;
    std::string text = testsupport::HostStandIn::profileText();
    const size_t at = text.find("codeSite = ");
    const size_t end = text.find('\n', at);
    text.replace(at, end - at, text.substr(at, text.find(" bytes", at) - at) + " bytes 74 05");
    std::string error;
    auto profile = rbr::parseHostProfile(text, "stand-in.ini", error);
    ASSERT_TRUE(profile) << error;
    // From here the host functions use this profile.
    rbr::useHostProfile(std::move(profile));
    host.code.codeSite[0] = 0xEB;  // another build's instruction
    host.code.codeSite[1] = 0x05;
    const uint8_t nops[2] = {0x90, 0x90};
    // A site with other bytes still gets a patch object. siteMatches() and apply() refuse it, and
    // a refused apply leaves the code as it was.
    auto patch = rbr::hostPatch(rbr::HostPatchSite::CodeSite, nops, 2);
    ASSERT_NE(patch, nullptr);
    EXPECT_FALSE(patch->siteMatches());
    EXPECT_FALSE(patch->apply());
    EXPECT_EQ(host.code.codeSite[0], 0xEB);

    Messages messages;
    // The reporter is installed only around the report and cleared after it, so nothing later
    // writes into this stack object.
    rbr::setMessageReporter(&messages);
    rbr::reportRefusedPatch(rbr::HostPatchSite::CodeSite, "the editor's change of the host code");
    rbr::setMessageReporter(nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "The game's code at \"codeSite\" is not what its host profile expects, so the editor's "
                                 "change of the host code stays off.");

    // The second byte is already 0x05, so setting the first one makes the site hold exactly what
    // the profile expects.
    host.code.codeSite[0] = 0x74;  // the expected bytes: patched
    patch = rbr::hostPatch(rbr::HostPatchSite::CodeSite, nops, 2);
    EXPECT_TRUE(patch->apply());
    EXPECT_EQ(host.code.codeSite[0], 0x90);
}

// A minimal PE file: the identity's fields, and the first page's hash without the image base.
TEST(HostIdentity, APeFileGivesSizeStampImageSizeAndFirstPage) {
    testsupport::TempGameFolder folder;
    // Standard PE layout: the header offset at 0x3c points to the 'PE' signature at 0x80, the
    // 20-byte file header follows at 0x84 with its time stamp at 0x88, and the optional header
    // starts at 0x98.
    std::vector<uint8_t> file(0x600, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'M';
    file[1] = 'Z';
    put32(0x3c, 0x80);
    std::memcpy(&file[0x80], "PE\0\0", 4);
    put32(0x88, 0x3f4e2a10);        // time stamp
    file[0x98] = 0x0b;              // optional header magic 0x10b (PE32)
    file[0x99] = 0x01;
    put32(0x98 + 28, 0x00400000);   // image base
    put32(0x98 + 56, 0x00770000);   // image size
    put32(0x98 + 60, 0x400);        // header size
    folder.write("game.exe", std::string(file.begin(), file.end()));
    std::string error;
    auto id = rbr::identifyFile(folder.file("game.exe"), error);
    ASSERT_TRUE(id) << error;
    EXPECT_EQ(id->format, rbr::HostIdentity::Format::Pe);
    EXPECT_EQ(id->fileSize, 0x600u);
    EXPECT_EQ(id->timeStamp, 0x3f4e2a10u);
    EXPECT_EQ(id->imageSize, 0x770000u);
    // The expected hash covers one 4096-byte page: the 0x400 header bytes, zeros after them, and
    // the image base field cleared, so the hash does not depend on where the image is loaded.
    std::vector<uint8_t> page(4096, 0);
    std::memcpy(page.data(), file.data(), 0x400);
    std::memset(&page[0x98 + 28], 0, 4);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(rbr::identityHash(page.data(), page.size())));
    EXPECT_EQ(id->firstPage, hash);
    // The same image loaded at another base is the same build.
    std::vector<uint8_t> loaded = page;
    const uint32_t otherBase = 0x10000000;
    std::memcpy(&loaded[0x98 + 28], &otherBase, 4);
    // The mapped image is read from memory, with the file size passed in, and must give the same
    // identity as the file even though its base differs.
    auto mapped = rbr::identifyMappedModule(loaded.data(), 0x600);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(*mapped, *id);
    // What a profile writer pastes reads back as the same identity.
    auto profile = rbr::parseHostProfile("[identity]\n" + id->block(), "x.ini", error);
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(profile->identity, *id);

    folder.write("notes.txt", "not a program");
    EXPECT_FALSE(rbr::identifyFile(folder.file("notes.txt"), error));
    EXPECT_NE(error.find("neither a PE executable nor an ELF program"), std::string::npos);
}

// This test program as a host: the identity read from its file is the one read from its loaded image.
TEST(HostIdentity, TheLoadedProgramIsTheProgramOnDisk) {
    std::string error;
    // With nullptr, moduleFileName and moduleHandle name the running test program, which the last
    // check requires to be an ELF program.
    auto onDisk = rbr::identifyFile(rbr::platform::moduleFileName(nullptr), error);
    ASSERT_TRUE(onDisk) << error;
    auto loaded = rbr::identifyHostModule(rbr::platform::moduleHandle(nullptr));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, *onDisk);
    EXPECT_EQ(loaded->format, rbr::HostIdentity::Format::Elf);
}

}  // namespace
