/*
 * Implements the system port for Windows on the loader and memory APIs: modules go through
 * LoadLibrary and GetProcAddress, the executable's base is its own module handle, and protection
 * goes through VirtualProtect. Unlike on Linux, the host region and the patch page are not part of
 * the image; they are committed at fixed offsets past it. The identity is a set of PE header
 * values: file size, time stamp, image size and a hash of the header page. The stamp is XORed into
 * the header's time stamp, in the copy hashed by identityBlock and in memory by stampIdentity, so
 * the two agree.
 */
#include "host/SystemPort.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/host/IdentityHash.h"
#include "host/HostLayouts.h"

namespace sim::port {

bool enterGameFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A length equal to the buffer size means the path was cut short, so it counts as a failure.
    if (n == 0 || n >= sizeof path) return false;
    char* sep = std::strrchr(path, '\\');
    if (!sep) return false;
    *sep = '\0';
    return SetCurrentDirectoryA(path) != 0;
}

void* openModule(const std::string& path, std::string& error) {
    // A relative path is resolved by the loader's search; after enterGameFolder the current
    // directory is the game folder.
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) error = "cannot load " + path + ": error " + std::to_string(GetLastError());
    return module;
}

void* moduleSymbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

bool closeModule(void* module) { return FreeLibrary(static_cast<HMODULE>(module)) != 0; }

// GetModuleHandleA takes no reference, so nothing needs releasing; the result is null when the
// module is not loaded.
void* loadedModule(const std::string& path) { return GetModuleHandleA(path.c_str()); }

// The module handle of the executable (null argument) is its load address.
uintptr_t executableBase() { return reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)); }

bool inExecutable(const void* address) {
    HMODULE module = nullptr;
    // FROM_ADDRESS treats the pointer as an address inside some module, and UNCHANGED_REFCOUNT
    // takes no reference on it.
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    return GetModuleHandleExA(flags, static_cast<const char*>(address), &module) &&
           reinterpret_cast<uintptr_t>(module) == executableBase();
}

namespace {
// Committed pages at exactly base + offset, past the end of this executable's image.
void* commitAt(uintptr_t offset, size_t size) {
    void* want = reinterpret_cast<void*>(executableBase() + offset);
    // Fails with null when the range is taken; an address that VirtualAlloc does not place exactly
    // where asked is released and reported as null too, since the offsets must hold exactly.
    void* got = VirtualAlloc(want, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (got && got != want) {
        VirtualFree(got, 0, MEM_RELEASE);
        return nullptr;
    }
    return got;
}
}  // namespace

bool hostRegions(uint8_t*& region, uint8_t*& code) {
    void* regionAt = commitAt(kHostRegion, kHostRegionSize);
    void* codeAt = commitAt(kCodeRegion, kCodeRegionSize);
    if (!regionAt || !codeAt) {
        std::fprintf(stderr, "korvane-sim: cannot place the host memory at base+0x%lx and base+0x%lx\n",
                     static_cast<unsigned long>(kHostRegion), static_cast<unsigned long>(kCodeRegion));
        return false;
    }
    region = static_cast<uint8_t*>(regionAt);
    code = static_cast<uint8_t*>(codeAt);
    return true;
}

namespace {
// The header's time stamp of this program's image in memory.
DWORD* timeStampField() {
    auto* base = reinterpret_cast<uint8_t*>(executableBase());
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // e_lfanew in the DOS header is the offset of the NT headers from the image base.
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return &nt->FileHeader.TimeDateStamp;
}
}  // namespace

// A PE identity as the plug-in reads it: file size, time stamp, image size and the hash of the first
// page (the headers, image base left out).
std::string identityBlock(uint8_t stamp) {
    auto* base = reinterpret_cast<uint8_t*>(executableBase());
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // ios::ate opens at the end, so tellg is the file size; a file that cannot be opened gives
    // size 0.
    std::ifstream file(std::string(path, n), std::ios::binary | std::ios::ate);
    const unsigned long long fileSize = file ? static_cast<unsigned long long>(file.tellg()) : 0;
    std::vector<uint8_t> page(4096, 0);
    // Copies at most one 4096-byte page of headers; the rest of the page stays zero, so a smaller
    // header area is hashed with zero padding.
    const size_t headers = nt->OptionalHeader.SizeOfHeaders < 4096 ? nt->OptionalHeader.SizeOfHeaders : 4096;
    std::memcpy(page.data(), base, headers);
    // The two fields' offsets within the page: the time stamp is overwritten with its stamped
    // value and ImageBase is zeroed, so the value the header holds for ImageBase does not enter
    // the hash.
    const size_t stampAt = reinterpret_cast<const uint8_t*>(&nt->FileHeader.TimeDateStamp) - base;
    const size_t imageBaseAt = reinterpret_cast<const uint8_t*>(&nt->OptionalHeader.ImageBase) - base;
    // A stamp changes only the low byte: stamp 0x05 turns time stamp 0x12345678 into 0x1234567d.
    const DWORD stamped = nt->FileHeader.TimeDateStamp ^ stamp;
    std::memcpy(page.data() + stampAt, &stamped, sizeof stamped);
    std::memset(page.data() + imageBaseAt, 0, sizeof nt->OptionalHeader.ImageBase);
    char buf[200];
    std::snprintf(buf, sizeof buf, "format = pe\nfileSize = %llu\ntimeStamp = 0x%08lx\nimageSize = 0x%08lx\nfirstPage = %016llx\n",
                  fileSize, static_cast<unsigned long>(stamped),
                  static_cast<unsigned long>(nt->OptionalHeader.SizeOfImage),
                  static_cast<unsigned long long>(rbr::identityHash(page.data(), page.size())));
    return buf;
}

bool stampIdentity(uint8_t stamp) {
    // Stamp 0 would change nothing, so the header is left untouched.
    if (stamp == 0) return true;
    DWORD* field = timeStampField();
    DWORD previous = 0;
    // The header is read-only; it is opened, XORed and given back its previous protection, and a
    // second call with the same stamp undoes the first.
    if (!VirtualProtect(field, sizeof *field, PAGE_READWRITE, &previous)) return false;
    *field ^= stamp;
    DWORD ignored = 0;
    return VirtualProtect(field, sizeof *field, previous, &ignored) != 0;
}

bool setPagesAccessible(void* address, size_t size, bool accessible) {
    DWORD previous = 0;
    return VirtualProtect(address, size, accessible ? PAGE_READWRITE : PAGE_NOACCESS, &previous) != 0;
}

bool setPageWritable(const void* address, bool writable) {
    DWORD previous = 0;
    // A size of 1 changes only the page holding the address: read-write when writable, otherwise
    // read-only.
    return VirtualProtect(const_cast<void*>(address), 1, writable ? PAGE_READWRITE : PAGE_READONLY, &previous) != 0;
}

bool pageWritable(const void* address) {
    MEMORY_BASIC_INFORMATION info{};
    // A failed query counts as writable, as an address outside every mapping does in the Linux
    // version.
    if (!VirtualQuery(address, &info, sizeof info)) return true;
    // Copy-on-write pages count as writable as well.
    return (info.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE | PAGE_WRITECOPY)) != 0;
}

double processorSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    // FILETIME counts 100 ns ticks in two 32-bit halves, so 25,000,000 ticks are 2.5 s.
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;  // 100 ns units
    };
    return seconds(kernel) + seconds(user);
}

double residentMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    // WorkingSetSize is the resident part in bytes, divided by 2^20.
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

void exitNow(int code) { _exit(code); }

// Nothing to do here, since the glibc mmap threshold does not apply.
void keepLargeBlocksOnHeap() {}

}  // namespace sim::port
