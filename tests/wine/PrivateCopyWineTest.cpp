// The private copy of a real executable (the fake host) under wine: copied, relocated, imports bound,
// started; refused when a relocation points outside the copy; the same host without relocations kept
// where the system loads it at its base, and refused where that base is taken; and standing in for an
// executable the process has not loaded, where it is the copy that the host profiles are checked against.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/LogLine.h"
#include "core/Settings.h"
#include "core/exe/PeImage.h"
#include "core/exe/PrivateCopy.h"
#include "core/exe/Relocation.h"
#include "core/host/Host.h"
#include "core/host/HostBinding.h"
#include "core/host/HostIdentity.h"

namespace rbr::util::mem {
namespace {

const char* const kHost = KORVANE_FAKE_HOST;
const char* const kFixedHost = KORVANE_FIXED_HOST;  // without relocations, at a base of its own

// Offset of an exported symbol of a fake host from its load address.
uintptr_t rva(const char* symbol, const char* host = kHost) {
    HMODULE h = LoadLibraryA(host);
    EXPECT_NE(h, nullptr);
    auto at = reinterpret_cast<uintptr_t>(GetProcAddress(h, symbol));
    EXPECT_NE(at, 0u) << symbol;
    FreeLibrary(h);
    return at - reinterpret_cast<uintptr_t>(h);
}

template <typename T>
T& in(void* copy, const char* symbol, const char* host = kHost) {
    return *reinterpret_cast<T*>(static_cast<uint8_t*>(copy) + rva(symbol, host));
}

std::vector<uint8_t> bytesOf(const char* file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return name;
}

// Where the headers of a PE file keep what the tests rewrite.
struct PeHeaders {
    size_t fileHeader;
    size_t optional;
    bool is64;
};

PeHeaders headersOf(const std::vector<uint8_t>& bytes) {
    uint32_t pe = 0;
    uint16_t magic = 0;
    std::memcpy(&pe, &bytes[0x3c], 4);
    std::memcpy(&magic, &bytes[pe + 24], 2);
    return {pe + 4u, pe + 24u, magic == 0x20b};
}

TEST(PrivateCopy, TheRelocatedCopyRunsItsOwnCodeOnItsOwnData) {
    void* copy = loadPrivateCopy(kHost);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(in<int*>(copy, "fakeCounterRef"), &in<int>(copy, "fakeCounter"));
    in<int>(copy, "fakeCounter") = 100;
    auto answer = reinterpret_cast<int (*)(int)>(static_cast<uint8_t*>(copy) + rva("fakeAnswer"));
    EXPECT_EQ(answer(2), 100 + 2 + 3);  // the counter of the copy, lstrlenA through the bound import
}

StartupLayout fakeStartup(const char* host = kHost) {
    auto at = [host](const char* symbol) { return rva(symbol, host); };
    return {at("fakeOnexitBegin"), at("fakeOnexitEnd"), at("fakeInitterm"), at("fakeCtors"),
            at("fakeCtors") + 2 * sizeof(void*), at("fakeMutex"), at("fakeAllocate"),
            at("fakeConstructGameState"), at("fakeGameState"), at("fakeStartWith"), at("fakeStart"),
            at("fakeConstructSettings"), at("fakeSetting"), at("fakeSettingsObject")};
}

TEST(PrivateCopy, TheCopyIsStartedOnce) {
    const StartupLayout layout = fakeStartup();
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_NE(mutex, nullptr);
    void* copy = loadPrivateCopy(kHost);
    ASSERT_NE(copy, nullptr);
    in<HANDLE>(copy, "fakeMutex") = mutex;  // as the real start-up stores its single-instance mutex
    prepareExe(copy, layout);
    EXPECT_EQ(in<uintptr_t>(copy, "fakeOnexitBegin"), ~uintptr_t(0));
    EXPECT_EQ(in<uintptr_t>(copy, "fakeOnexitEnd"), ~uintptr_t(0));
    EXPECT_EQ(in<int>(copy, "fakeCtorRuns"), 11);
    EXPECT_EQ(in<HANDLE>(copy, "fakeMutex"), nullptr);
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(mutex, &flags)) << "the mutex is still open";
    void* state = in<void*>(copy, "fakeGameState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(*static_cast<uint32_t*>(state), 0x6a6d5354u);
    EXPECT_EQ(in<void*>(copy, "fakeStartedWith"), state);
    EXPECT_EQ(in<int>(copy, "fakeStarts"), 1);
    EXPECT_EQ(in<int>(copy, "fakeSettingSeen"), 42);
    EXPECT_NE(in<void*>(copy, "fakeSettingsObject"), nullptr);
    EXPECT_EQ(in<int>(copy, "fakeAllocations"), 2);
    // A second run does nothing: the start-up runs once per process.
    prepareExe(copy, layout);
    EXPECT_EQ(in<int>(copy, "fakeStarts"), 1);
}

TEST(PrivateCopy, SearchFindsTheExecutableTwoFoldersUp) {
    CreateDirectoryA("s1", nullptr);
    CreateDirectoryA("s1\\s2", nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA("s1\\s2"));
    EXPECT_EQ(findExecutable(kHost), "..\\..\\" + std::string(kHost));
    EXPECT_EQ(findExecutable("no_such_host.exe"), "");
    SetCurrentDirectoryA("..\\..");
}

// A copy of the fake host whose first relocation's value lies past the end of the image: an address of
// 4 bytes (type 3) in a PE32 file, of 8 (type 10) in a PE32+ file.
std::string writeFarHost(uint64_t& value) {
    std::vector<uint8_t> bytes = bytesOf(kHost);
    auto pe = PeImage::parse(bytes.data(), bytes.size());
    EXPECT_TRUE(pe && pe->relocatable());
    const uint16_t type = pe->is64() ? 10 : 3;
    const size_t width = pe->is64() ? 8 : 4;
    const uint8_t* block = pe->at(pe->relocations().rva, 10);
    uint32_t page;
    uint16_t entry;
    std::memcpy(&page, block, 4);
    std::memcpy(&entry, block + 8, 2);
    EXPECT_EQ(entry >> 12, type);
    auto offset = pe->fileOffset(page + (entry & 0xfff), width);
    EXPECT_TRUE(offset);
    value = pe->preferredBase() + pe->imageSize() + 0x1000;
    std::memcpy(&bytes[*offset], &value, width);
    return writeFile("far_host.exe", bytes);
}

TEST(PrivateCopy, ARelocationOutsideTheCopyIsReportedAndNothingIsLoaded) {
    uint64_t value = 0;
    const std::string farHost = writeFarHost(value);
    const StartupLayout nothing{};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadHostCopy(farHost, nothing), nullptr);
    char expected[64];
    std::snprintf(expected, sizeof expected, "out of reach: *pdw = 0x%08llx\n", (unsigned long long)value);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}

// The fake host without relocations, moved to a base that is taken (the test program's own) and marked
// as an executable built to run only there.
std::string writeTakenHost(uint64_t& base) {
    std::vector<uint8_t> bytes = bytesOf(kFixedHost);
    const PeHeaders h = headersOf(bytes);
    base = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr));
    if (h.is64) std::memcpy(&bytes[h.optional + 24], &base, 8);
    else std::memcpy(&bytes[h.optional + 28], &base, 4);
    bytes[h.fileHeader + 18] |= 0x01;  // relocations stripped
    return writeFile("taken_host.exe", bytes);
}

// A game folder whose "rbrExeName" is `exe`, with one host profile file.
class HostGameFolder {
public:
    explicit HostGameFolder(const std::string& exe) {
        for (const char* f : {"game", "game\\Plugins", "game\\Plugins\\Korvane", "game\\Plugins\\Korvane\\hosts"})
            CreateDirectoryA(f, nullptr);
        char here[MAX_PATH];
        EXPECT_NE(GetCurrentDirectoryA(MAX_PATH, here), 0u);
        setHostFolder(std::string(here) + "\\game");
        std::ofstream(pluginFile(kHostFileNamesFile), std::ios::trunc) << "[Settings]\nrbrExeName=" << exe << "\n";
    }
    ~HostGameFolder() {
        useHostProfile(std::nullopt);
        setHostFolder("");
    }
    std::string profile() const { return pluginFile("Plugins\\Korvane\\hosts\\fake.ini"); }
};

// What the log gained since it had `from` bytes.
std::string logSince(size_t from) {
    const std::vector<uint8_t> bytes = bytesOf(LogLine::filePath().c_str());
    return bytes.size() > from ? std::string(bytes.begin() + std::ptrdiff_t(from), bytes.end()) : std::string();
}

// A profile of the fake host for `identity`: the game mode is its counter, and its start-up is known.
void writeFakeProfile(const std::string& file, const HostIdentity& identity, const char* host) {
    const StartupLayout l = fakeStartup(host);
    const uintptr_t steps[] = {l.onexitBegin, l.onexitEnd, l.initterm, l.ctorsBegin, l.ctorsEnd,
                               l.mutexHandle, l.allocate, l.gameStateConstruct, l.gameStateSlot,
                               l.startWithGameState, l.start, l.settingsObjectConstruct,
                               l.settingsObjectSetting, l.settingsObjectSlot};
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "[identity]\nname = Fake host\n" << identity.block() << std::hex << std::showbase
        << "[values]\ngameMode = exe+" << rva("fakeCounter", host) << "\n[startup]\n";
    for (int i = 0; i < int(HostStartup::Count); ++i) out << hostStartupName(HostStartup(i)) << " = " << steps[i] << "\n";
}

// An executable without relocations runs only at its base: where that is taken there is no copy, the
// log says why, nothing stays loaded and the game counts as not supported.
TEST(PrivateCopy, AFileWithoutRelocationsWhoseBaseIsTakenGivesNoCopy) {
    uint64_t base = 0;
    const std::string taken = writeTakenHost(base);
    const std::vector<uint8_t> bytes = bytesOf(taken.c_str());
    const std::optional<PeImage> pe = PeImage::parse(bytes.data(), bytes.size());
    ASSERT_TRUE(pe);
    ASSERT_FALSE(pe->relocatable());
    ASSERT_EQ(pe->preferredBase(), base);
    HostGameFolder game(taken);
    const size_t logged = bytesOf(LogLine::filePath().c_str()).size();
    EXPECT_EQ(bindHost(), HostSupport::Unsupported);
    EXPECT_EQ(moduleBase(), nullptr);
    EXPECT_EQ(hostIdentitySeen(), "no host executable found");
    EXPECT_EQ(GetModuleHandleA(taken.c_str()), nullptr) << "the refused file is still loaded";
    const std::string log = logSince(logged);
    EXPECT_NE(log.find("rbr::util::mem::loadPrivateCopy() - no private copy of taken_host.exe: it has no relocations, "
                       "and the system"),
              std::string::npos)
        << log;
}

// The executable named by "rbrExeName" is not loaded: the private copy of its file stands in, and the
// identity seen is the copy's, so only the profile of that file binds and its values lie in the copy.
// The file has no relocations, as the host's era built executables: the copy is the system's mapping
// at its base, with its imports bound, running its own code on its own data.
TEST(PrivateCopy, StandsInForTheExecutableAndIsWhatTheProfilesAreCheckedAgainst) {
    const std::vector<uint8_t> bytes = bytesOf(kFixedHost);
    const std::optional<PeImage> pe = PeImage::parse(bytes.data(), bytes.size());
    ASSERT_TRUE(pe);
    ASSERT_FALSE(pe->relocatable()) << "the fake host was built with relocations";
    ASSERT_EQ(GetModuleHandleA(kFixedHost), nullptr);
    HostGameFolder game(kFixedHost);
    std::string error;
    const std::optional<HostIdentity> file = identifyFile(kFixedHost, error);
    ASSERT_TRUE(file) << error;

    HostIdentity otherBuild = *file;
    otherBuild.timeStamp ^= 1;
    writeFakeProfile(game.profile(), otherBuild, kFixedHost);
    EXPECT_EQ(bindHost(), HostSupport::Unsupported);
    EXPECT_EQ(hostCopyPath(), kFixedHost);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moduleBase()), pe->preferredBase());
    EXPECT_EQ(hostIdentitySeen(), file->summary());
    EXPECT_EQ(gameMode(), 0) << "an unsupported host is not read";

    writeFakeProfile(game.profile(), *file, kFixedHost);
    ASSERT_EQ(bindHost(), HostSupport::Known);
    ASSERT_NE(hostProfile(), nullptr);
    EXPECT_EQ(hostProfile()->name, "Fake host");
    EXPECT_EQ(hostCopyPath(), kFixedHost);
    void* copy = moduleBase();
    ASSERT_EQ(reinterpret_cast<uintptr_t>(copy), pe->preferredBase());
    in<int>(copy, "fakeCounter", kFixedHost) = 77;
    EXPECT_EQ(gameMode(), 77);
    auto answer = reinterpret_cast<int (*)(int)>(static_cast<uint8_t*>(copy) + rva("fakeAnswer", kFixedHost));
    EXPECT_EQ(answer(2), 77 + 2 + 3);  // its counter through its own pointer, lstrlenA through the bound import
    uint32_t marker = 0;
    std::memcpy(&marker, static_cast<uint8_t*>(copy) + pe->imports().rva + 4, 4);
    EXPECT_EQ(marker, kResolvedImportMarker);
}

}  // namespace
}  // namespace rbr::util::mem
