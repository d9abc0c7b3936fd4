// Clocks, process and thread ids, the temporary folder, modules and page protection.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Module.h"
#include "platform/Process.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

using namespace rbr::platform;

namespace {

TEST(Clock, CountersAdvanceInTheirUnits) {
    int64_t freq = performanceFrequency();
    ASSERT_GT(freq, 0);
    int64_t before = 0, after = 0;
    ASSERT_TRUE(performanceCounter(before));
    uint32_t ticksBefore = tickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(performanceCounter(after));
    uint32_t ticks = tickCount() - ticksBefore;  // unsigned: right across the wrap as well
    // At least the time slept (less the tick count's coarse steps); the upper side is not timed.
    EXPECT_GE(ticks, 15u);
    EXPECT_LT(ticks, 60000u);
    // The 0.025 s floor leaves 5 ms of slack below the 30 ms slept. For example, a frequency of
    // 10,000,000 needs a counter difference of at least 250,000.
    EXPECT_GE(double(after - before) / double(freq), 0.025);
}

TEST(Clock, LocalTimeIsTodaysDate) {
    LocalTime t{};
    std::tm expected{};
    for (int attempt = 0; attempt < 3; ++attempt) {  // the date may turn between the two calls
        std::time_t now = std::time(nullptr);
        expected = *std::localtime(&now);
        t = localTime();
        // Only the hours are compared here. If localTime() ran in a later hour than
        // std::localtime, both are read again, up to three times, before the fields are checked.
        if (t.hour == expected.tm_hour) break;
    }
    // std::tm counts years from 1900 and months from 0, so localTime() is expected to give the
    // calendar year and a 1-based month.
    EXPECT_EQ(t.year, expected.tm_year + 1900);
    EXPECT_EQ(t.month, expected.tm_mon + 1);
    EXPECT_EQ(t.day, expected.tm_mday);
    EXPECT_EQ(t.hour, expected.tm_hour);
    EXPECT_GE(t.milliseconds, 0);
    EXPECT_LT(t.milliseconds, 1000);
}

TEST(Process, Ids) {
#ifdef _WIN32
    EXPECT_EQ(processId(), uint32_t(_getpid()));
#else
    EXPECT_EQ(processId(), uint32_t(getpid()));
#endif
    uint32_t mine = threadId(), other = 0;
    // The lambda writes other by reference, and join() finishes that write before it is compared.
    std::thread([&] { other = threadId(); }).join();
    EXPECT_NE(mine, 0u);
    EXPECT_NE(other, 0u);
    EXPECT_NE(mine, other);
    // A second call on the same thread must return the same id as the first.
    EXPECT_EQ(threadId(), mine);
}

TEST(Files, TempFolderEndsWithASeparator) {
    std::string temp = tempFolder();
    ASSERT_FALSE(temp.empty());
    // Either separator is accepted. TempDir appends its folder name straight onto this string, so
    // a missing separator would run the two names together.
    EXPECT_TRUE(temp.back() == '/' || temp.back() == '\\') << temp;
    EXPECT_TRUE(isDirectory(temp.c_str())) << temp;
}

// The handle is where the module's file starts: "MZ" on Windows, the ELF magic elsewhere.
bool startsLikeAModule(ModuleHandle handle) {
#ifdef _WIN32
    return std::memcmp(handle, "MZ", 2) == 0;
#else
    return std::memcmp(handle, "\x7f" "ELF", 4) == 0;
#endif
}

// When there is no separator, find_last_of gives npos, and npos + 1 wraps to 0, so a bare name
// comes back whole.
std::string fileName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

std::string upper(std::string s) {
    // The cast to unsigned char keeps bytes above 127 from reaching std::toupper as negative
    // values.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(Module, MainProgram) {
    // A null name stands for the running program itself, both here and in moduleFileName.
    ModuleHandle main = moduleHandle(nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(startsLikeAModule(main));
    std::string path = moduleFileName(nullptr);
    EXPECT_NE(fileName(path).find("platform_tests"), std::string::npos) << path;
    EXPECT_EQ(moduleFileName(main), path);
    EXPECT_EQ(moduleHandle(fileName(path).c_str()), main);
    // The upper-cased file name must find the same module.
    EXPECT_EQ(moduleHandle(upper(fileName(path)).c_str()), main) << "names match ignoring case";
}

TEST(Module, LibraryAndUnknownName) {
#ifdef _WIN32
    const char* library = "KERNEL32.dll";
#else
    const char* library = "LIBC.SO.6";
#endif
    ModuleHandle handle = moduleHandle(library);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(handle, moduleHandle(nullptr));
    EXPECT_TRUE(startsLikeAModule(handle));
    // Only the file-name part is compared, upper-cased on both sides, because the lookup matches
    // names ignoring case.
    EXPECT_EQ(upper(fileName(moduleFileName(handle))), upper(library));
    EXPECT_EQ(moduleHandle("no-such-module.dll"), nullptr);
    // An address where no module lies gives an empty name.
    EXPECT_EQ(moduleFileName(reinterpret_cast<ModuleHandle>(uintptr_t(0x10))), "");
}

// Two read-only pages of our own.
class Pages {
public:
    // Both pages are filled with 7s while still writable, then made read-only, so the first
    // protectMemory call has a known previous protection to report.
    Pages() {
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<unsigned char*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        std::memset(base_, 7, 2 * page_);
        DWORD old;
        VirtualProtect(base_, 2 * page_, PAGE_READONLY, &old);
#else
        page_ = size_t(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
        std::memset(base_, 7, 2 * page_);
        mprotect(base_, 2 * page_, PROT_READ);
#endif
    }
    // After the destructor runs, base() points to memory that is no longer mapped, which
    // UnmappedMemoryFails depends on.
    ~Pages() {
#ifdef _WIN32
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, 2 * page_);
#endif
    }
    unsigned char* base() const { return base_; }
    size_t page() const { return page_; }

private:
    unsigned char* base_;
    size_t page_;
};

TEST(Memory, ProtectionChangesAndReportsThePrevious) {
    Pages pages;
    ASSERT_NE(pages.base(), nullptr);
    // A range from inside the first page into the second makes both writable.
    Protection previous = Protection::NoAccess;
    // The range starts 100 bytes into the first page and is one page long, so it ends 100 bytes
    // into the second page. bytes[page + 99] is its last byte.
    ASSERT_TRUE(protectMemory(pages.base() + 100, pages.page(), Protection::ReadWrite, previous));
    EXPECT_EQ(previous, Protection::ReadOnly);
    // volatile keeps the compiler from folding the writes and reads away, so the pages are really
    // touched.
    volatile unsigned char* bytes = pages.base();
    bytes[0] = 1;
    bytes[pages.page() + 99] = 2;
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[pages.page() + 99], 2);

    // The length is 1, and the previous protection reported is the one set by the call above.
    ASSERT_TRUE(protectMemory(pages.base(), 1, Protection::ReadWriteExecute, previous));
    EXPECT_EQ(previous, Protection::ReadWrite);
    ASSERT_TRUE(protectMemory(pages.base(), 1, Protection::ReadOnly, previous));
    EXPECT_EQ(previous, Protection::ReadWriteExecute);
    ASSERT_TRUE(protectMemory(pages.base() + pages.page(), 1, Protection::ReadOnly, previous));
    EXPECT_EQ(previous, Protection::ReadWrite) << "the second page was changed by the first call";
}

TEST(Memory, UnmappedMemoryFails) {
    // ReadOnly is a sentinel here, so any write to previous on failure would show.
    Protection previous = Protection::ReadOnly;
    void* unmapped;
    {
        Pages pages;
        // The Pages object is destroyed at the closing brace, so unmapped keeps an address whose
        // mapping is gone.
        unmapped = pages.base();
    }
    EXPECT_FALSE(protectMemory(unmapped, 1, Protection::ReadWrite, previous));
    EXPECT_EQ(previous, Protection::ReadOnly) << "left alone on failure";
}

}  // namespace
