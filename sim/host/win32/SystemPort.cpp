#include "host/SystemPort.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace sim::port {

using rbr::abi::HostCode;
using rbr::abi::HostImage;

bool enterGameFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) return false;
    char* sep = std::strrchr(path, '\\');
    if (!sep) return false;
    *sep = '\0';
    return SetCurrentDirectoryA(path) != 0;
}

void* openModule(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) error = "cannot load " + path + ": error " + std::to_string(GetLastError());
    return module;
}

void* moduleSymbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void* loadedModule(const std::string& path) { return GetModuleHandleA(path.c_str()); }

uintptr_t executableBase() { return reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)); }

namespace {
// Committed pages at exactly base + offset, past the end of this executable's image.
void* commitAt(uintptr_t offset, size_t size) {
    void* want = reinterpret_cast<void*>(executableBase() + offset);
    void* got = VirtualAlloc(want, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (got && got != want) {
        VirtualFree(got, 0, MEM_RELEASE);
        return nullptr;
    }
    return got;
}
}  // namespace

bool placeHostRegions(HostImage*& image, HostCode*& code) {
    void* imageAt = commitAt(rbr::abi::kHostImageOffset, sizeof(HostImage));
    void* codeAt = commitAt(rbr::abi::kHostCodeOffset, sizeof(HostCode));
    if (!imageAt || !codeAt) {
        std::fprintf(stderr, "korvane-sim: cannot place the host memory at base+0x%lx and base+0x%lx\n",
                     static_cast<unsigned long>(rbr::abi::kHostImageOffset),
                     static_cast<unsigned long>(rbr::abi::kHostCodeOffset));
        return false;
    }
    image = new (imageAt) HostImage{};
    code = new (codeAt) HostCode{};
    return true;
}

bool setPageWritable(const void* address, bool writable) {
    DWORD previous = 0;
    return VirtualProtect(const_cast<void*>(address), 1, writable ? PAGE_READWRITE : PAGE_READONLY, &previous) != 0;
}

bool pageWritable(const void* address) {
    MEMORY_BASIC_INFORMATION info{};
    if (!VirtualQuery(address, &info, sizeof info)) return true;
    return (info.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE | PAGE_WRITECOPY)) != 0;
}

double processorSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;  // 100 ns units
    };
    return seconds(kernel) + seconds(user);
}

double residentMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

void exitNow(int code) { _exit(code); }

void keepLargeBlocksOnHeap() {}

}  // namespace sim::port
