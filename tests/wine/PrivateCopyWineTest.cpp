// The private copy of a real executable (the fake host) under wine64: copied, relocated, imports bound,
// started; refused when a relocation points outside the copy; and standing in for an executable the
// process has not loaded, where it is the copy that the host profiles are checked against.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/Settings.h"
#include "core/exe/PeImage.h"
#include "core/exe/PrivateCopy.h"
#include "core/host/Host.h"
#include "core/host/HostBinding.h"
#include "core/host/HostIdentity.h"

namespace rbr::util::mem {
namespace {

const char* const kHost = KORVANE_FAKE_HOST;

// Offset of an exported symbol of the fake host from its load address.
uintptr_t rva(const char* symbol) {
    HMODULE h = LoadLibraryA(kHost);
    EXPECT_NE(h, nullptr);
    auto at = reinterpret_cast<uintptr_t>(GetProcAddress(h, symbol));
    EXPECT_NE(at, 0u) << symbol;
    FreeLibrary(h);
    return at - reinterpret_cast<uintptr_t>(h);
}

template <typename T>
T& in(void* copy, const char* symbol) {
    return *reinterpret_cast<T*>(static_cast<uint8_t*>(copy) + rva(symbol));
}

TEST(PrivateCopy, TheRelocatedCopyRunsItsOwnCodeOnItsOwnData) {
    void* copy = loadPrivateCopy(kHost);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(in<int*>(copy, "fakeCounterRef"), &in<int>(copy, "fakeCounter"));
    in<int>(copy, "fakeCounter") = 100;
    auto answer = reinterpret_cast<int (*)(int)>(static_cast<uint8_t*>(copy) + rva("fakeAnswer"));
    EXPECT_EQ(answer(2), 100 + 2 + 3);  // the counter of the copy, lstrlenA through the bound import
}

StartupLayout fakeStartup() {
    return {rva("fakeOnexitBegin"), rva("fakeOnexitEnd"), rva("fakeInitterm"), rva("fakeCtors"),
            rva("fakeCtors") + 2 * sizeof(void*), rva("fakeMutex"), rva("fakeAllocate"),
            rva("fakeConstructGameState"), rva("fakeGameState"), rva("fakeStartWith"), rva("fakeStart"),
            rva("fakeConstructSettings"), rva("fakeSetting"), rva("fakeSettingsObject")};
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

// A copy of the fake host whose first 64-bit relocation's value lies past the end of the image.
std::string writeFarHost(uint64_t& value) {
    std::ifstream in(kHost, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto pe = PeImage::parse(bytes.data(), bytes.size());
    EXPECT_TRUE(pe && pe->is64());
    const uint8_t* block = pe->at(pe->relocations().rva, 10);
    uint32_t page, entryRva = 0;
    uint16_t entry;
    std::memcpy(&page, block, 4);
    std::memcpy(&entry, block + 8, 2);
    EXPECT_EQ(entry >> 12, 10);
    entryRva = page + (entry & 0xfff);
    auto offset = pe->fileOffset(entryRva, 8);
    EXPECT_TRUE(offset);
    value = pe->preferredBase() + pe->imageSize() + 0x1000;
    std::memcpy(&bytes[*offset], &value, 8);
    std::ofstream("far_host.exe", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return "far_host.exe";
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

// A profile of the fake host for `identity`: the game mode is its counter, and its start-up is known.
void writeFakeProfile(const std::string& file, const HostIdentity& identity) {
    const StartupLayout l = fakeStartup();
    const uintptr_t steps[] = {l.onexitBegin, l.onexitEnd, l.initterm, l.ctorsBegin, l.ctorsEnd,
                               l.mutexHandle, l.allocate, l.gameStateConstruct, l.gameStateSlot,
                               l.startWithGameState, l.start, l.settingsObjectConstruct,
                               l.settingsObjectSetting, l.settingsObjectSlot};
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "[identity]\nname = Fake host\n" << identity.block() << std::hex << std::showbase
        << "[values]\ngameMode = exe+" << rva("fakeCounter") << "\n[startup]\n";
    for (int i = 0; i < int(HostStartup::Count); ++i) out << hostStartupName(HostStartup(i)) << " = " << steps[i] << "\n";
}

// The executable named by "rbrExeName" is not loaded: the private copy of its file stands in, and the
// identity seen is the copy's, so only the profile of that file binds and its values lie in the copy.
TEST(PrivateCopy, StandsInForTheExecutableAndIsWhatTheProfilesAreCheckedAgainst) {
    ASSERT_EQ(GetModuleHandleA(kHost), nullptr);
    for (const char* folder : {"game", "game\\Plugins", "game\\Plugins\\Korvane", "game\\Plugins\\Korvane\\hosts"})
        CreateDirectoryA(folder, nullptr);
    char here[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, here), 0u);
    setHostFolder(std::string(here) + "\\game");
    std::ofstream(pluginFile(kHostFileNamesFile), std::ios::trunc) << "[Settings]\nrbrExeName=" << kHost << "\n";
    const std::string profile = pluginFile("Plugins\\Korvane\\hosts\\fake.ini");
    std::string error;
    const std::optional<HostIdentity> file = identifyFile(kHost, error);
    ASSERT_TRUE(file) << error;

    HostIdentity otherBuild = *file;
    otherBuild.timeStamp ^= 1;
    writeFakeProfile(profile, otherBuild);
    EXPECT_EQ(bindHost(), HostSupport::Unsupported);
    EXPECT_EQ(hostCopyPath(), kHost);
    EXPECT_NE(moduleBase(), GetModuleHandleA(nullptr));
    EXPECT_EQ(hostIdentitySeen(), file->summary());
    EXPECT_EQ(gameMode(), 0) << "an unsupported host is not read";

    writeFakeProfile(profile, *file);
    ASSERT_EQ(bindHost(), HostSupport::Known);
    ASSERT_NE(hostProfile(), nullptr);
    EXPECT_EQ(hostProfile()->name, "Fake host");
    EXPECT_EQ(hostCopyPath(), kHost);
    in<int>(moduleBase(), "fakeCounter") = 77;
    EXPECT_EQ(gameMode(), 77);

    useHostProfile(std::nullopt);
    setHostFolder("");
}

}  // namespace
}  // namespace rbr::util::mem
